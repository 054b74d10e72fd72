#include "pgserver.h"
#include "samplecount.h"
#include "testsupport.h"

#include "database.h"
#include "history.h"
#include "inventory.h"
#include "iteminventory.h"
#include "settings.h"
#include "store.h"
#include "tablefile.h"
#include "tillcomparison.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString ownerLogin = QStringLiteral("quarmel_owner");
const QString ownerPassword = QStringLiteral("owner pw");
const QString centre = QStringLiteral("Centre");
const QString harbour = QStringLiteral("Harbour");

QStringList historyNames(const QString &folder)
{
    return QDir(History::folder(folder)).entryList({QStringLiteral("*.inv")}, QDir::Files, QDir::Name);
}

// The history's documents by content, whatever each machine named them.
QSet<QByteArray> historyDocuments(const QString &folder)
{
    QSet<QByteArray> documents;
    for (const QString &name : historyNames(folder))
        documents.insert(TestSupport::readFile(QDir(History::folder(folder)).filePath(name)));
    return documents;
}

Bottle bottle(const QString &ean, quint64 full)
{
    Bottle b;
    b.ean = ean;
    b.displayName = QStringLiteral("Rum ") + ean.right(3);
    b.volume = 700;
    b.fullWeight = full;
    b.emptyWeight = 400;
    b.modified = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    b.inserted = b.modified;
    return b;
}
} // namespace

class tst_Store : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void barsShareOneHistory();
    void offlineSavesQueueAndArrive();
    void rowsTakenOverAndConflictsReported();
    void barLoginReadsOnlyItsBar();
    void serverStoppedMidSyncLosesNothing();
    void uriParsing_data();
    void uriParsing();

private:
    // A new database of the owner, with the schema made by the program and the two bars' logins.
    QString makeStore();
    QString folder(const QString &name);
    quint32 saveCount(const QString &folder, qint64 endMs);
    Store::SyncReport sync(const QString &folder, const QString &login, const QString &bar = QString(),
                           const Store::SyncOptions &options = {});
    Store::Outcome open(Store::Connection &connection, const QString &login);

    std::unique_ptr<PgServer> server;
    QTemporaryDir tmp;
    QString database;
    int made = 0;
};

void tst_Store::initTestCase()
{
    if (PgServer::binaries().isEmpty())
        QSKIP("No PostgreSQL server is installed (Debian: postgresql); the store is not tested.");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("Qt SQL's PostgreSQL driver is not installed (Debian: libqt6sql6-psql or libqt5sql5-psql).");
    server = std::make_unique<PgServer>();
    QString error;
    QVERIFY2(server->start(&error), qPrintable(error));
    // As docs/server.md has the administrator do it: the owner may make roles, and owns the database.
    QVERIFY2(server->admin({QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'").arg(ownerLogin, ownerPassword),
                            QStringLiteral("CREATE ROLE bar_centre LOGIN PASSWORD 'centre'"),
                            QStringLiteral("CREATE ROLE bar_harbour LOGIN PASSWORD 'harbour'")},
                           &error),
             qPrintable(error));
}

QString tst_Store::makeStore()
{
    database = QStringLiteral("store%1").arg(++made);
    QString error;
    if (!server->admin({QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, ownerLogin)}, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    Store::Connection owner;
    const Store::Outcome opened = open(owner, ownerLogin);
    if (!opened.ok()) {
        qWarning("%s", qPrintable(opened.reason));
        return QString();
    }
    QSqlQuery query(QSqlDatabase::database(owner.name(), false));
    if (!query.exec(QStringLiteral("INSERT INTO quarmel.bar_logins (login, bar) VALUES ('bar_centre', 'Centre'), "
                                   "('bar_harbour', 'Harbour')")))
        qWarning("%s", qPrintable(query.lastError().text()));
    return database;
}

QString tst_Store::folder(const QString &name)
{
    const QString path = tmp.filePath(database + QLatin1Char('-') + name);
    QDir().mkpath(path);
    return path;
}

quint32 tst_Store::saveCount(const QString &folder, qint64 endMs)
{
    Inventory inventory;
    ItemInventory items;
    inventory.rows = TestSupport::secondCountRows();
    inventory.timeStart = QDateTime::fromMSecsSinceEpoch(endMs - 3600000);
    inventory.timeEnd = QDateTime::fromMSecsSinceEpoch(endMs);
    inventory.calculate();
    if (!TableFile::save(inventory, items, QDir(folder).filePath(QStringLiteral("saved.inv")),
                         QDir(folder).filePath(QLatin1String(DataFile::lastTable))))
        return 0;
    return inventory.counter;
}

Store::Outcome tst_Store::open(Store::Connection &connection, const QString &login)
{
    const QString password = login == ownerLogin ? ownerPassword : login.mid(4);
    Store::ConnectionInfo info;
    QString reason;
    if (!Store::ConnectionInfo::parse(server->uri(login, QString(password).replace(' ', "%20"), database), &info,
                                      &reason))
        return {Store::Result::Failed, reason};
    return connection.open(info);
}

Store::SyncReport tst_Store::sync(const QString &folder, const QString &login, const QString &bar,
                                  const Store::SyncOptions &options)
{
    Store::Connection connection;
    const Store::Outcome opened = open(connection, login);
    if (!opened.ok()) {
        Store::SyncReport report;
        report.outcome = opened;
        return report;
    }
    return Store::sync(connection, folder, bar, options);
}

void tst_Store::barsShareOneHistory()
{
    QVERIFY(!makeStore().isEmpty());
    const QString bar1 = folder(QStringLiteral("bar1")), office = folder(QStringLiteral("office")),
                  harbour1 = folder(QStringLiteral("harbour"));
    // The first sync names the bar; quarmelctl does it for one folder, as the owner would at the bar.
    qputenv("QUARMEL_DB", server->uri(QStringLiteral("bar_centre"), QStringLiteral("centre"), database).toUtf8());
    TestSupport::ToolRun run = TestSupport::runTool(QStringLiteral(QUARMELCTL_PATH),
                                                    {QStringLiteral("sync"), bar1, QStringLiteral("--bar"), centre});
    QVERIFY2(run.code == 0, run.err.constData());
    QCOMPARE(sync(office, QStringLiteral("bar_centre"), centre).outcome.reason, QString());
    QCOMPARE(sync(harbour1, QStringLiteral("bar_harbour"), harbour).outcome.reason, QString());

    // Both machines of the centre count while the server is out of reach: their numbers never meet.
    QList<quint32> numbers;
    for (int i = 0; i < 3; ++i) {
        numbers << saveCount(bar1, 1700000000000 + i * 86400000LL);
        numbers << saveCount(office, 1700000000000 + i * 86400000LL + 3600000);
    }
    saveCount(harbour1, 1700000000000);
    QCOMPARE(QSet<quint32>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
    QVERIFY(!numbers.contains(0));

    for (const QString &f : {bar1, office, bar1})
        QCOMPARE(sync(f, QStringLiteral("bar_centre")).outcome.reason, QString());
    QCOMPARE(sync(harbour1, QStringLiteral("bar_harbour")).outcome.reason, QString());
    QCOMPARE(historyNames(bar1).size(), 6);
    QCOMPARE(historyDocuments(bar1), historyDocuments(office));
    QCOMPARE(historyNames(harbour1).size(), 1);
    // A sync with nothing new moves nothing, and the history lists every count of the bar.
    const Store::SyncReport again = sync(office, QStringLiteral("bar_centre"));
    QVERIFY(again.sentCounts.isEmpty() && again.fetchedCounts.isEmpty());
    QCOMPARE(History::list(office).size(), 6);

    // The owner sees the chain side by side.
    qputenv("QUARMEL_DB", server->uri(ownerLogin, QStringLiteral("owner%20pw"), database).toUtf8());
    run = TestSupport::runTool(QStringLiteral(QUARMELCTL_PATH),
                               {QStringLiteral("history"), bar1, QStringLiteral("--all-bars")});
    QCOMPARE(run.code, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.value(0), QByteArray("Bar;Table;From;To;Alcohol Sales;Other Items Sales;Total"));
    int centreLines = 0;
    int harbourLines = 0;
    for (const QByteArray &line : lines) {
        centreLines += line.startsWith("Centre;");
        harbourLines += line.startsWith("Harbour;");
    }
    QCOMPARE(centreLines, 6);
    QCOMPARE(harbourLines, 1);
    QCOMPARE(lines.size(), 8);
    qunsetenv("QUARMEL_DB");
}

void tst_Store::offlineSavesQueueAndArrive()
{
    QVERIFY(!makeStore().isEmpty());
    const QString bar1 = folder(QStringLiteral("bar1")), office = folder(QStringLiteral("office"));
    QVERIFY(sync(bar1, QStringLiteral("bar_centre"), centre).outcome.ok());
    saveCount(bar1, 1700000000000);

    // A store that cannot be reached is told at once, and the save stays in the folder only.
    Store::ConnectionInfo info;
    QVERIFY(Store::ConnectionInfo::parse(QStringLiteral("postgresql://bar_centre:centre@127.0.0.1:1/x?connect_timeout=3"),
                                         &info, nullptr));
    Store::Connection nowhere;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(nowhere.open(info).result, Store::Result::Unreachable);
    QVERIFY(timer.elapsed() < 10000);
    qputenv("QUARMEL_DB", info.shown().toUtf8());
    const TestSupport::ToolRun run =
        TestSupport::runTool(QStringLiteral(QUARMELCTL_PATH), {QStringLiteral("sync"), bar1});
    QCOMPARE(run.code, 5);
    qunsetenv("QUARMEL_DB");
    saveCount(bar1, 1700000000000 + 86400000);

    const Store::SyncReport sent = sync(bar1, QStringLiteral("bar_centre"));
    QVERIFY2(sent.outcome.ok(), qPrintable(sent.outcome.reason));
    QCOMPARE(sent.sentCounts.size(), 2);
    const Store::SyncReport fetched = sync(office, QStringLiteral("bar_centre"), centre);
    QCOMPARE(fetched.fetchedCounts.size(), 2);
    QCOMPARE(historyDocuments(office), historyDocuments(bar1));

    // A laptop that counted on its own before it joined took a number the bar has: told, and both kept.
    const QString laptop = folder(QStringLiteral("laptop"));
    QCOMPARE(saveCount(laptop, 1700000000000 + 2 * 86400000), History::list(bar1).value(0).counter);
    const Store::SyncReport joined = sync(laptop, QStringLiteral("bar_centre"), centre);
    QVERIFY2(joined.outcome.ok(), qPrintable(joined.outcome.reason));
    QCOMPARE(joined.repeatedNumbers.size(), 1);
    QCOMPARE(History::list(laptop).size(), 3);
    QCOMPARE(sync(office, QStringLiteral("bar_centre")).repeatedNumbers.size(), 0);
    // The owner's login names no bar: nothing is done until the folder is given one.
    const Store::SyncReport unnamed = sync(folder(QStringLiteral("unnamed")), ownerLogin);
    QVERIFY(unnamed.barMissing && !unnamed.outcome.ok());
}

void tst_Store::rowsTakenOverAndConflictsReported()
{
    QVERIFY(!makeStore().isEmpty());
    const QString bar1 = folder(QStringLiteral("bar1")), office = folder(QStringLiteral("office"));
    const QString catalogue = QLatin1String(DataFile::catalogue);
    const auto writeCatalogue = [&](const QString &f, const QList<Bottle> &list) {
        QVERIFY(TestSupport::writeFile(QDir(f).filePath(catalogue), Database::toDocument(list)));
    };
    const auto readCatalogue = [&](const QString &f) {
        QList<Bottle> list;
        Database::parse(TestSupport::readFile(QDir(f).filePath(catalogue)), list);
        return list;
    };
    writeCatalogue(bar1, {bottle(QStringLiteral("8592508053241"), 1000), bottle(QStringLiteral("8595572479177"), 1100)});
    QVERIFY(sync(bar1, QStringLiteral("bar_centre"), centre).outcome.ok());
    const Store::SyncReport first = sync(office, QStringLiteral("bar_centre"), centre);
    QVERIFY2(first.outcome.ok(), qPrintable(first.outcome.reason));
    QCOMPARE(first.taken.value(Store::Kind::Catalogue), 2);
    QCOMPARE(readCatalogue(office).size(), 2);

    // One side's change goes over; both sides' different changes of one row wait for a question.
    writeCatalogue(bar1, {bottle(QStringLiteral("8592508053241"), 900), bottle(QStringLiteral("8595572479177"), 1150)});
    writeCatalogue(office, {bottle(QStringLiteral("8592508053241"), 950), bottle(QStringLiteral("8595572479177"), 1100)});
    TillMatches matches;
    matches.targets.insert(QStringLiteral("RUM40"), TillMatches::bottleTarget(QStringLiteral("8592508053241")));
    QVERIFY(matches.save(QDir(bar1).filePath(QLatin1String(DataFile::tillMatches))));
    QVERIFY(sync(bar1, QStringLiteral("bar_centre")).outcome.ok());
    const QByteArray officeBefore = TestSupport::readFile(QDir(office).filePath(catalogue));
    Store::SyncReport clash = sync(office, QStringLiteral("bar_centre"));
    QCOMPARE(clash.outcome.result, Store::Result::Conflict);
    QCOMPARE(clash.conflicts.size(), 1);
    const Store::Conflict conflict = clash.conflicts.first();
    QCOMPARE(conflict.key, QStringLiteral("8592508053241"));
    QVERIFY2(conflict.localText.contains(QLatin1String("950")) && conflict.serverText.contains(QLatin1String("900")),
             qPrintable(conflict.localText + QLatin1Char('|') + conflict.serverText));
    QCOMPARE(conflict.serverBy, QStringLiteral("bar_centre"));
    QList<Bottle> officeRows = readCatalogue(office);
    QCOMPARE(officeRows.at(0).fullWeight, quint64(950)); // not overwritten
    QCOMPARE(officeRows.at(1).fullWeight, quint64(1150)); // taken over
    QVERIFY(officeBefore != TestSupport::readFile(QDir(office).filePath(catalogue)));
    TillMatches officeMatches;
    officeMatches.load(QDir(office).filePath(QLatin1String(DataFile::tillMatches)));
    QCOMPARE(officeMatches.targets, matches.targets);

    // quarmelctl tells it with its own exit code and leaves the row alone.
    qputenv("QUARMEL_DB", server->uri(QStringLiteral("bar_centre"), QStringLiteral("centre"), database).toUtf8());
    const TestSupport::ToolRun run =
        TestSupport::runTool(QStringLiteral(QUARMELCTL_PATH), {QStringLiteral("sync"), office});
    qunsetenv("QUARMEL_DB");
    QCOMPARE(run.code, 7);
    QVERIFY(run.out.contains("8592508053241"));
    QCOMPARE(readCatalogue(office).at(0).fullWeight, quint64(950));

    // The user's answer: take the store's.
    Store::SyncOptions answer;
    answer.resolutions.append({Store::Kind::Catalogue, conflict.key, conflict.serverValue, Store::Resolution::TakeServer});
    const Store::SyncReport settled = sync(office, QStringLiteral("bar_centre"), QString(), answer);
    QVERIFY2(settled.outcome.ok(), qPrintable(settled.outcome.reason));
    QCOMPARE(readCatalogue(office).at(0).fullWeight, quint64(900));
    QVERIFY(sync(office, QStringLiteral("bar_centre")).outcome.ok());

    // The chain's pour cost finds the volume of a bottle the owner's own catalogue lacks in the bar's.
    Store::Connection owner;
    QVERIFY(open(owner, ownerLogin).ok());
    QHash<QString, CostList> costs;
    QHash<QString, quint64> volumes;
    QVERIFY(Store::chainCosts(owner, &costs, &volumes).ok());
    QCOMPARE(volumes.value(QStringLiteral("8595572479177")), readCatalogue(bar1).at(1).volume);
}

void tst_Store::barLoginReadsOnlyItsBar()
{
    QVERIFY(!makeStore().isEmpty());
    const QString bar1 = folder(QStringLiteral("bar1")), harbour1 = folder(QStringLiteral("harbour"));
    saveCount(bar1, 1700000000000);
    saveCount(harbour1, 1700000000000);
    QVERIFY(sync(bar1, QStringLiteral("bar_centre"), centre).outcome.ok());
    QVERIFY(sync(harbour1, QStringLiteral("bar_harbour"), harbour).outcome.ok());

    Store::Connection harbourLogin;
    QVERIFY(open(harbourLogin, QStringLiteral("bar_harbour")).ok());
    QCOMPARE(harbourLogin.loginBar(), harbour);
    QSqlQuery query(QSqlDatabase::database(harbourLogin.name(), false));
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM quarmel.counts WHERE bar = 'Centre'")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(query.exec(QStringLiteral("SELECT DISTINCT bar FROM quarmel.machines")) && query.next());
    QCOMPARE(query.value(0).toString(), harbour);
    QVERIFY(!query.next());
    QVERIFY(!query.exec(QStringLiteral("INSERT INTO quarmel.rows (bar, kind, key, value, machine) VALUES "
                                       "('Centre', 'cost', 'x', 'y', 'm')")));
    QVERIFY(!query.exec(QStringLiteral("SELECT * FROM quarmel.bar_logins")));
    QVERIFY(!query.exec(QStringLiteral("UPDATE quarmel.counts SET number = 1")));
    QList<Store::BarCounts> bars;
    QVERIFY(Store::chain(harbourLogin, &bars).ok());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first().bar, harbour);
    // The centre's folder with the harbour's login is refused, and the folder stays the centre's.
    QCOMPARE(Store::sync(harbourLogin, bar1).outcome.result, Store::Result::Refused);

    Store::Connection owner;
    QVERIFY(open(owner, ownerLogin).ok());
    QVERIFY(owner.isOwner());
    QVERIFY(Store::chain(owner, &bars).ok());
    QCOMPARE(bars.size(), 2);
    QCOMPARE(bars.at(0).bar, centre);
    QCOMPARE(bars.at(0).counts.size(), 1);
    // The totals kept beside the document are what the saved document says, to the millisecond and cent.
    QList<Store::BarCounts> documents;
    QVERIFY(Store::chain(owner, &documents, Store::ChainDetail::Documents).ok());
    const History::Count local = History::list(bar1).first();
    for (const History::Count &count : {bars.at(0).counts.first(), documents.at(0).counts.first()}) {
        QCOMPARE(count.to, local.to);
        QCOMPARE(count.from, local.from);
        QCOMPARE(count.counter, local.counter);
        QCOMPARE(count.alcohol, local.alcohol);
        QCOMPARE(count.sold, local.sold);
    }
}

void tst_Store::serverStoppedMidSyncLosesNothing()
{
    QVERIFY(!makeStore().isEmpty());
    const QString bar1 = folder(QStringLiteral("bar1")), office = folder(QStringLiteral("office"));
    for (int i = 0; i < 4; ++i)
        saveCount(bar1, 1700000000000 + i * 86400000LL);
    Store::SyncOptions options;
    int sent = 0;
    options.progress = [&](Store::Step step, const QString &) {
        if (step == Store::Step::CountSent && ++sent == 2)
            server->stop();
    };
    QElapsedTimer timer;
    timer.start();
    const Store::SyncReport cut = sync(bar1, QStringLiteral("bar_centre"), centre, options);
    QCOMPARE(cut.outcome.result, Store::Result::Unreachable);
    QVERIFY(timer.elapsed() < 30000);
    QCOMPARE(cut.sentCounts.size(), 2);
    QString error;
    QVERIFY2(server->startAgain(&error), qPrintable(error));

    const Store::SyncReport rest = sync(bar1, QStringLiteral("bar_centre"));
    QVERIFY2(rest.outcome.ok(), qPrintable(rest.outcome.reason));
    QCOMPARE(rest.sentCounts.size(), 2);
    QVERIFY(rest.reservedFirst > 4);
    QVERIFY(sync(office, QStringLiteral("bar_centre"), centre).outcome.ok());
    QCOMPARE(historyDocuments(office), historyDocuments(bar1));
    QCOMPARE(historyNames(office).size(), 4);
}

void tst_Store::uriParsing_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full") << "postgresql://bar%40x:p%3Aw@db.example:6543/quarmel?sslmode=require" << true
                          << "postgresql://bar%40x@db.example:6543/quarmel?sslmode=require";
    QTest::newRow("default port") << "postgres://u:pw@h/d" << true << "postgresql://u@h:5432/d";
    QTest::newRow("no database") << "postgresql://u:pw@h:5432/" << false << "";
    QTest::newRow("no login") << "postgresql://h/d" << false << "";
    QTest::newRow("unknown option") << "postgresql://u@h/d?sslmod=require" << false << "";
    QTest::newRow("smuggled option") << "postgresql://u@h/d?sslmode=require%20host%3Devil" << false << "";
    QTest::newRow("other scheme") << "mysql://u@h/d" << false << "";
}

void tst_Store::uriParsing()
{
    QFETCH(QString, uri);
    QFETCH(bool, valid);
    QFETCH(QString, shown);
    Store::ConnectionInfo info;
    QString reason;
    QCOMPARE(Store::ConnectionInfo::parse(uri, &info, &reason), valid);
    if (valid) {
        QCOMPARE(info.shown(), shown);
        QVERIFY(!info.shown().contains(QLatin1String("pw")));
    } else {
        QVERIFY(!reason.isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_Store)
#include "tst_store.moc"
