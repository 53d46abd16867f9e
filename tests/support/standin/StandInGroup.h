#pragma once

#include "data/util/Json.h"

#include <QList>
#include <QString>

namespace vorimo::test {

class FakeApiServer;

// The one group the stand-in server keeps: its members, a held meeting and that meeting's
// attendance register, which a sign-in of its treasurer may mark and save. What the program reads
// besides is answered empty, so every screen opens; writes it does not keep are refused.
class StandInGroup final {
public:
    static constexpr const char* kTenant = "tumaini.chama";
    static constexpr const char* kLogin = "treasurer@tumaini.chama";
    // The treasurer's password unless the server is started with another.
    static constexpr const char* kPassword = "Tumaini-2026";
    static constexpr const char* kToken = "stand-in-session";

    explicit StandInGroup(QString password = QLatin1String(kPassword));

    const QString& password() const { return m_password; }

    // Registers the group's answers on `server`.
    void serve(FakeApiServer& server);

private:
    QString m_password;

    struct Member {
        qint64 id;
        QString name;
        QString number;
        QString phone;
        QString status; // the register's mark, empty while unmarked
    };

    Json me() const;
    Json memberJson(const Member& member) const;
    Json meetingJson() const;
    Json detailJson() const;
    Json lookupsJson() const;
    // Takes the register's rows as the program sends them; false when a row names no member or
    // no status of the four.
    bool takeAttendance(const Json& body);

    QList<Member> m_members;
};

} // namespace vorimo::test
