#pragma once

#include <QString>

namespace vorimo::bench {

// What Qt SQL's SQLite driver alone costs: every value of every row of every table except meta,
// read through a forward-only QSqlQuery on a connection of its own. The part of an offline
// operation no code of ours can take away while the store speaks through Qt SQL.
class QtSqlFile final {
public:
    // Opens the file on a new connection; throws std::runtime_error when it cannot.
    explicit QtSqlFile(const QString& path);
    ~QtSqlFile();
    QtSqlFile(const QtSqlFile&) = delete;
    QtSqlFile& operator=(const QtSqlFile&) = delete;

    // Reads every value; answers the number of rows read.
    qint64 readEveryRow();

private:
    QString m_connection;
};

} // namespace vorimo::bench
