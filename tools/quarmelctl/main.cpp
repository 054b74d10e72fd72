#include "commands.h"

#include "datafolderlock.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

namespace {
// Held until the process ends, so that the folder stays ours for every file of the command.
std::unique_ptr<DataFolderLock> heldLock;

// The canonical form of an existing folder, so that a link or "a/../b" names the same folder.
QString canonicalFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}
} // namespace

bool holdDataFolder(const QString &command, const QString &folder)
{
    const QString canonical = canonicalFolder(folder);
    if (heldLock && canonicalFolder(heldLock->folder()) == canonical)
        return true;
    auto lock = std::make_unique<DataFolderLock>(folder);
    switch (lock->take()) {
    case DataFolderLock::Result::Taken:
        heldLock = std::move(lock);
        return true;
    case DataFolderLock::Result::Busy:
        std::fprintf(stderr, "quarmelctl %s: %s\n", qUtf8Printable(command), qUtf8Printable(lock->reason()));
        return false;
    case DataFolderLock::Result::Failed:
        break;
    }
    return true;
}

bool holdDataFolderFor(const QString &command, const QString &path)
{
    if (path.isEmpty() || path == QLatin1String("-"))
        return true;
    const QString target = canonicalFolder(QFileInfo(path).absolutePath());
    const QString data = QFileInfo(localFilePath(QLatin1String(DataFile::catalogue))).absolutePath();
    const QString canonicalData = canonicalFolder(data);
    if (target.isEmpty() || canonicalData.isEmpty())
        return true;
    if (target != canonicalData && !target.startsWith(canonicalData + QLatin1Char('/')))
        return true;
    return holdDataFolder(command, data);
}

namespace {
QString help()
{
    return QStringLiteral("usage: quarmelctl COMMAND ...\n"
                          "       quarmelctl --help | --version\n"
                          "\n"
                          "The command-line companion of Quarmel Inventory: talks to the weighing station,\n"
                          "converts and compares catalogues, and counts an inventory as the program does.\n"
                          "\n"
                          "Station commands (results on standard output, progress on standard error):\n") +
           stationUsage() + QStringLiteral("\nCatalogue commands:\n") + catalogueUsage() +
           QStringLiteral("\nInventory commands:\n") + inventoryUsage() +
           QStringLiteral("\nHistory commands:\n") + historyUsage() +
           QStringLiteral("\nShared store commands:\n") + syncUsage() +
           QStringLiteral(
               "\n"
               "Exit status:\n"
               "  0   done\n"
               "  1   failure: an input file could not be read or is not what the command takes,\n"
               "      or an output file could not be written\n"
               "  2   no station: its port was not found or could not be opened\n"
               "  3   the station stopped answering\n"
               "  4   write-db refused the file (more than 1500 bottles, or rows the station cannot\n"
               "      hold, named on standard error) and wrote nothing, or the station read back\n"
               "      something else than was written\n"
               "  5   the shared store could not be reached, or went away during the sync\n"
               "  6   the shared store refused the login, or what it tried (another bar's folder)\n"
               "  7   rows were changed here and in the store differently (listed on standard\n"
               "      output); the rest of the sync is done, those rows are left as they are\n"
               "  64  unknown command or bad arguments; usage on standard error\n"
               "  75  the data folder is in use by another program (named on standard error);\n"
               "      nothing was written\n"
               "\n"
               "Environment:\n"
               "  QUARMEL_PORT  device path of the station's serial port; without it the link\n"
               "                /dev/quarmel-station is tried, then the station's USB bridge\n"
               "                (vendor 0403, product 6015) or a port with USB in its name\n"
               "  QUARMEL_DB    the shared store, a libpq URI such as\n"
               "                postgresql://LOGIN:PASSWORD@HOST:5432/DATABASE?sslmode=require\n"
               "  QUARMEL_DATA_DIR  the data folder; commands that write into it (history --import,\n"
               "                an output file inside it) first take its lock, as the window does\n"
               "\n"
               "See quarmelctl(1) for the formats of the files.\n");
}

int usage()
{
    std::fprintf(stderr, "%s", qUtf8Printable(help()));
    return ExitUsage;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(organisationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString group = args.takeFirst();
    if (group == QLatin1String("--help") || group == QLatin1String("-h") || group == QLatin1String("help")) {
        std::printf("%s", qUtf8Printable(help()));
        return ExitOk;
    }
    if (group == QLatin1String("--version")) {
        std::printf("quarmelctl %s\n", QUARMEL_VERSION);
        return ExitOk;
    }
    if (group == QLatin1String("station"))
        return runStationCommand(args);
    if (group == QLatin1String("catalogue"))
        return runCatalogueCommand(args);
    if (group == QLatin1String("overview") || group == QLatin1String("takings"))
        return runInventoryCommand(group, args);
    if (group == QLatin1String("history"))
        return runHistoryCommand(args);
    if (group == QLatin1String("sync"))
        return runSyncCommand(args);
    return usage();
}
