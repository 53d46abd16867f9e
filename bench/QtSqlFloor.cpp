/*
 * Registers a separately named Qt SQL connection for each object, walks the schema's tables
 * through it and unregisters it on destruction. Each value is fetched as a QVariant and its type
 * id added to a sum that ends in a volatile.
 */
#include "QtSqlFloor.h"

#include "data/store/StoreSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace vorimo::bench {
namespace {

volatile qint64 g_sink = 0; // keeps the reads from being optimised away

} // namespace

QtSqlFile::QtSqlFile(const QString& path) {
    static int opened = 0;
    m_connection = QStringLiteral("bench-qt-sql-%1").arg(++opened);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        throw std::runtime_error("Qt SQL cannot open " + path.toStdString());
}

QtSqlFile::~QtSqlFile() {
    // The handle here is a temporary that is gone by the next statement; removeDatabase needs
    // that, since Qt warns about a connection still in use. Passing false avoids opening the file
    // again.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

qint64 QtSqlFile::readEveryRow() {
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    qint64 rows = 0;
    qint64 touched = 0;
    for (const QString& table : StoreSchema::tables()) {
        if (table == QLatin1String("meta"))
            continue;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + StoreSchema::quoted(table) +
                    QStringLiteral(" ORDER BY id")))
            throw std::runtime_error("Qt SQL cannot read " + table.toStdString());
        const int columns = q.record().count();
        while (q.next()) {
            ++rows;
            for (int i = 0; i < columns; ++i)
                touched += q.value(i).typeId();
        }
    }
    g_sink = touched;
    return rows;
}

} // namespace vorimo::bench
