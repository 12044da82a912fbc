/*
 * Parses the command line, checks each command's arguments, and hands the work to the database
 * tools. Its exit codes are 0 for done, 1 for a failure, and 2 for wrong arguments. An argument
 * error prints a message plus a hint to try --help. A DbError thrown by any command is caught in
 * main, printed with the tool's prefix, and turned into exit code 1.
 */
#include "base/DbError.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "tools/BackupCommand.h"
#include "tools/BusyDataGenerator.h"
#include "tools/CopyDatabase.h"
#include "tools/DemoData.h"
#include "tools/NewDatabase.h"
#include "tools/QueryCommand.h"
#include "units/ServerQuantityFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

const char Usage[] =
    "Usage: verdalo-db COMMAND FILE [ARGUMENTS]\n"
    "FILE is a database file, or a server database written postgresql://host[:port]/name\n"
    "\n"
    "Commands:\n"
    "  init FILE                 create a database with the schema and seed rows\n"
    "  demo FILE                 create a database with three months of demo trade\n"
    "  generate FILE --years N   create the benchmark database: a busy distributor's\n"
    "                            trade over the last N years (fractions allowed)\n"
    "  query FILE STATEMENT      run one reading statement and print its rows,\n"
    "                            tab-separated; the database is left as it was\n"
    "  copy FILE ADDRESS         copy a database file into an empty server database,\n"
    "                            checking every table's rows and sums afterwards\n"
    "  upgrade FILE              bring a database made by an earlier version up to the\n"
    "                            current schema, keeping every row, and say what it did;\n"
    "                            run again, it changes nothing\n"
    "  backup SOURCE DEST        copy a database while workstations go on saving; DEST\n"
    "                            appears only once the copy passed the integrity check;\n"
    "                            a server database is dumped in the server's custom format\n"
    "  restore BACKUP TARGET [--replace]\n"
    "                            put a backup into TARGET while no program has it open, or\n"
    "                            a server dump into a server database (made when missing);\n"
    "                            a TARGET that holds documents only with --replace\n"
    "  --help                    show this text\n"
    "\n"
    "init, demo and generate refuse a FILE that exists, or a server database that has the\n"
    "tables already; backup refuses a DEST that exists. Exit codes: 0 done, 1 failed,\n"
    "2 wrong arguments.\n";

void printError(const QString &message)
{
    std::fprintf(stderr, "verdalo-db: %s\n", message.toUtf8().constData());
}

// Returns UsageError so that a caller can return its result directly as the exit code.
int usageError(const QString &message)
{
    printError(message);
    std::fputs("Try 'verdalo-db --help'.\n", stderr);
    return UsageError;
}

// Only an existing file is refused; a server address always passes this check.
bool refuseExisting(const QString &path)
{
    if (isServerAddress(path) || !QFileInfo::exists(path))
        return false;
    printError(QStringLiteral("%1 exists; choose a new file name").arg(path));
    return true;
}

int generate(const QString &path, const QStringList &options)
{
    // Exactly two options must follow the FILE, and the first must be --years.
    if (options.size() != 2 || options.at(0) != QLatin1String("--years"))
        return usageError(QStringLiteral("generate needs --years N"));
    bool ok = false;
    const double years = options.at(1).toDouble(&ok);
    // Written as !(years > 0) so that NaN is also rejected, because every comparison with NaN is
    // false. For example, "0.5" passes, while "0" and "51" are refused.
    if (!ok || !(years > 0) || years > 50)
        return usageError(QStringLiteral("--years takes a number above 0 and at most 50, not '%1'")
                              .arg(options.at(1)));
    if (refuseExisting(path))
        return Failure;
    QElapsedTimer timer;
    timer.start();
    const auto totals = BusyDataGenerator::generate(path, years, QDate::currentDate());
    std::fprintf(stderr, "%lld documents, %lld lines in %.1f s\n", totals.documents,
                 totals.lines, timer.elapsed() / 1000.0);
    return Success;
}

// A server address passes. A directory at the path counts as missing, because isFile is false for
// it.
bool refuseMissingFile(const QString &path)
{
    if (isServerAddress(path) || QFileInfo(path).isFile())
        return false;
    printError(QStringLiteral("no database file %1").arg(path));
    return true;
}

int upgrade(const QString &path)
{
    if (refuseMissingFile(path))
        return Failure;
    // The returned list holds one line per change made; an empty list means the schema was already
    // current.
    const QStringList done = modSchema::UpgradeDatabase(connectStringFor(path));
    if (done.isEmpty())
        std::printf("%s is up to date; nothing changed\n", qPrintable(path));
    for (const QString &line : done)
        std::printf("%s\n", qPrintable(line));
    return Success;
}

int run(const QStringList &args)
{
    const QString command = args.value(0);
    // args.value(0) yields an empty string for an empty list, so command can be read before the
    // emptiness test. With no arguments the usage goes to stderr with exit 2; with --help or -h it
    // goes to stdout with exit 0.
    if (args.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(Usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? UsageError : Success;
    }
    static const QStringList commands{QStringLiteral("init"),     QStringLiteral("demo"),
                                      QStringLiteral("generate"), QStringLiteral("query"),
                                      QStringLiteral("copy"),     QStringLiteral("backup"),
                                      QStringLiteral("restore"),  QStringLiteral("upgrade")};
    if (!commands.contains(command))
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    // Every command needs a non-empty FILE as its second argument before any dispatch happens.
    if (args.size() < 2 || args.at(1).isEmpty())
        return usageError(QStringLiteral("%1 needs a FILE").arg(command));
    const QString path = args.at(1);
    const QStringList rest = args.mid(2);

    if (command == QLatin1String("generate"))
        return generate(path, rest);
    if (command == QLatin1String("copy")) {
        if (rest.size() != 1)
            return usageError(QStringLiteral("copy needs FILE and a server ADDRESS"));
        copyDatabase(path, rest.at(0));
        return Success;
    }
    if (command == QLatin1String("backup")) {
        if (rest.size() != 1 || rest.at(0).isEmpty())
            return usageError(QStringLiteral("backup needs SOURCE and DEST"));
        backupDatabase(path, rest.at(0));
        return Success;
    }
    if (command == QLatin1String("restore")) {
        QStringList files = args.mid(1);
        const bool replace = files.removeAll(QStringLiteral("--replace")) > 0;
        if (files.size() != 2 || files.contains(QString()))
            return usageError(QStringLiteral("restore needs BACKUP and TARGET (and --replace)"));
        restoreDatabase(files.at(0), files.at(1), replace);
        return Success;
    }
    if (command == QLatin1String("query")) {
        if (rest.size() != 1)
            return usageError(QStringLiteral("query needs FILE and one STATEMENT"));
        // Only query checks for the file here; a server address passes through to runQuery.
        if (refuseMissingFile(path))
            return Failure;
        runQuery(path, rest.at(0));
        return Success;
    }
    // From this point only init, demo and upgrade remain, and none of them takes more than FILE.
    if (!rest.isEmpty())
        return usageError(QStringLiteral("%1 takes only a FILE").arg(command));
    if (command == QLatin1String("upgrade"))
        return upgrade(path);
    // Both init and demo refuse an existing file. demo builds its data from today's date.
    if (refuseExisting(path))
        return Failure;
    if (command == QLatin1String("init"))
        createDatabase(path);
    else
        DemoData::create(path, QDate::currentDate());
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
#ifdef SIGXFSZ
    // A file-size limit fails the write, said as a full disk, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Called once before run, so this registration comes ahead of every command.
    modSystem_TORVO::RegisterServerFunctions();
    try {
        return run(app.arguments().mid(1));
    } catch (const DbError &e) {
        printError(e.description());
        return Failure;
    }
}
