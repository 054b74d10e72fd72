#pragma once

#include "costs.h"
#include "history.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The shared store: a PostgreSQL database that the machines of one or more bars send their counts,
// catalogue rows, till matches and costs to, and fetch each other's from. The local data folder stays what
// the program counts with; the store is only ever compared with it by a sync.
//
// Nothing here throws. Every call that talks to the server blocks until the server answers or a timeout
// ends it (connecting: connect_timeout, 10 s unless the URI says otherwise; each statement: 60 s; a server
// that stops answering mid-statement: the TCP user timeout, 20 s), so the window runs these calls off the
// GUI thread, e.g. with QtConcurrent::run. A Connection belongs to the thread that opened it (Qt SQL binds a
// connection to its thread): open, use and destroy it in that one thread, one Connection per worker.
namespace Store {

// How a call ended. `Outcome::reason` says why in a sentence ready to show (never with a password).
enum class Result {
    Ok,
    NotConfigured, // no server is set up (QUARMEL_DB empty, no connection in the settings)
    Unreachable,   // the server could not be reached, or went away or timed out during the call
    Refused,       // the server refused the login, or this login may not do it (another bar, no rights)
    Conflict,      // the sync is done except for rows changed on both sides; see SyncReport::conflicts
    Failed,        // anything else: a local file could not be read or written, a bad URI, a store made by a
                   // newer program
};

struct Outcome
{
    Result result = Result::Ok;
    QString reason;
    bool ok() const { return result == Result::Ok; }
};

// Where the store is: a libpq connection URI, "postgresql://user:password@host:port/dbname?sslmode=require".
// Parameters after "?" that are passed to the server's client library: sslmode, sslrootcert, sslcert, sslkey,
// connect_timeout, application_name, target_session_attrs. Anything else is refused, so that a typo is told
// rather than passed over.
struct ConnectionInfo
{
    QString user;
    QString password;
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database;
    QMap<QString, QString> options;

    // False with the reason for text that is no such URI. Percent-escapes are decoded.
    static bool parse(const QString &uri, ConnectionInfo *info, QString *reason);
    // The URI of QUARMEL_DB; NotConfigured when it is not set.
    static Outcome fromEnvironment(ConnectionInfo *info);
    // The URI without the password, for messages and logs.
    QString shown() const;
};

// One connection to the store, made and used in one thread.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects and sets the timeouts; then creates or migrates the schema when it is older than this
    // program's. Only the owner's login can create or migrate it: a bar's login on a store that is missing or
    // older is Refused with a reason that says so. A store made by a newer program is Failed.
    Outcome open(const ConnectionInfo &info);
    void close();
    bool isOpen() const;

    // The bar the login belongs to; empty for the owner's login (it reads and writes every bar).
    QString loginBar() const { return bar; }
    bool isOwner() const { return owner; }
    QString login() const { return user; }

    // The Qt SQL connection name, for the store's own code.
    QString name() const { return connectionName; }

private:
    Outcome connect(const ConnectionInfo &info);

    QString connectionName;
    QString bar;
    QString user;
    bool owner = false;
};

// The schema version this program creates and reads.
int schemaVersion();

// Which bar a data folder belongs to, and the stable id of the folder as one machine of that bar. Kept in
// the data folder (DataFile::storeIdentity), written whole.
struct Identity
{
    QString bar;     // empty until the folder's first connection names it
    QString machine; // a UUID, made once per folder
    QString host;    // the computer's name when the id was made, to tell machines apart in lists
};

// The folder's identity; a folder without one gets a machine id (written at once), with an empty bar.
// False with the reason when the file cannot be read or written.
bool readIdentity(const QString &dataFolder, Identity *identity, QString *reason);
// Names the bar of the folder. A folder that already belongs to another bar is refused (false, reason).
bool setBar(const QString &dataFolder, const QString &bar, QString *reason);
// Bar names: 1 to 64 characters, no control characters, not only spaces.
bool validBarName(const QString &bar, QString *reason);

// The kinds of rows that are compared row by row.
enum class Kind { Catalogue, TillMatch, Cost };
QString kindName(Kind kind); // "catalogue", "till match", "cost": as the store's column holds it

// A row changed on both sides since the last sync, differently. Neither value is taken until the user
// chooses; the values are as the store holds them, `*Text` the same ready to show (empty value: deleted).
struct Conflict
{
    Kind kind = Kind::Catalogue;
    QString key; // the EAN of a catalogue row or a cost, the till product of a match
    QString localValue;
    QString serverValue;
    QString localText;
    QString serverText;
    QString serverBy;   // the login that wrote the store's value
    QString serverMachine;
    QDateTime serverAt; // when
};

// The user's answer to one conflict: keep this folder's value (it is sent) or take the store's. Honoured
// only while the store still holds `serverValue`: a value changed again since is a new conflict.
struct Resolution
{
    enum Choice { KeepLocal, TakeServer };
    Kind kind = Kind::Catalogue;
    QString key;
    QString serverValue;
    Choice choice = TakeServer;
};

// Where a sync is, for a progress line and for tests that stop the server in the middle.
enum class Step { Connected, CountSent, CountFetched, RowsCompared, NumbersReserved };

struct SyncOptions
{
    QList<Resolution> resolutions;
    // Called in the syncing thread after each step; `detail` names the count or the kind of rows.
    std::function<void(Step step, const QString &detail)> progress;
};

// What a sync moved.
struct SyncReport
{
    Outcome outcome;
    QString bar;
    QStringList sentCounts;    // history file names sent to the store
    QStringList fetchedCounts; // history file names written from the store (other machines' counts)
    QStringList skippedCounts; // local history files that are no table (damaged): never sent
    QMap<Kind, int> sent;      // rows sent, per kind
    QMap<Kind, int> taken;     // rows taken over from the store, per kind
    QList<Conflict> conflicts;
    // Counts sent whose table number another machine of the bar had used already, before this folder's first
    // sync reserved numbers apart. Both are kept; only the number repeats.
    struct RepeatedNumber
    {
        QString count;   // the history file name sent
        QString usedOn;  // the host (or machine id) of the other machine with that number
    };
    QList<RepeatedNumber> repeatedNumbers;
    bool barMissing = false;   // nothing was done: the folder belongs to no bar yet and none was named
    quint32 reservedFirst = 0; // the block of table numbers this folder saves with (0: none)
    quint32 reservedLast = 0;
    // One line per thing that moved, as quarmelctl prints it.
    QStringList lines() const;
};

// Sends what the folder has and the store lacks, fetches what the store has and the folder lacks, for the
// folder's bar (see readIdentity); `barName` names the bar at the folder's first sync (ignored, or Refused
// when it differs, later). Counts: the history files are compared by their bytes; a count is sent in a
// transaction of its own, so one cut off by a lost server is sent again whole next time. Rows: compared
// with their value at the last sync, kept in the folder (DataFile::storeState) and written whole after the
// rows are settled: a row changed on one side is taken over to the other, on both sides differently it is
// a conflict (result Conflict unless every conflict has a resolution in `options`). Table numbers: when the
// folder's reserved block is used up by half or missing, a new block above every number of the bar is
// reserved (DataFile::reservedNumbers); TableFile::save numbers within it, so two machines of one bar
// saving offline never take one number. The caller holds the data folder's lock.
SyncReport sync(Connection &connection, const QString &dataFolder, const QString &barName = QString(),
                const SyncOptions &options = SyncOptions());

// The counts of every bar the login may read (the owner's: all), for the chain view and
// `quarmelctl history --all-bars`: per bar, its counts in count order with replacedBy set. Totals (the
// default) reads what the store keeps beside each document: number, period, currency, opening, replaces,
// alcohol and item sales, the till variance in money and units as the saving machine found it, and the
// millilitres sold per EAN; no names, no per-bottle variance. Documents reads and parses every saved
// document as the local history does (till variance with the default matching): complete, but seconds
// for a chain of thousands of counts.
struct BarCounts
{
    QString bar;
    QList<History::Count> counts;
};
enum class ChainDetail { Totals, Documents };
Outcome chain(Connection &connection, QList<BarCounts> *bars, ChainDetail detail = ChainDetail::Totals);

// The costs of each bar as the store holds them (bar -> its cost list), for the chain view's pour cost, and
// (optional) the bottle volume of every EAN in the catalogues the login may read, for the bottles this
// computer's catalogue does not know.
Outcome chainCosts(Connection &connection, QHash<QString, CostList> *costs,
                   QHash<QString, quint64> *volumes = nullptr);

} // namespace Store
