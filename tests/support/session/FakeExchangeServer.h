#pragma once

#include "data/util/Json.h"
#include "support/session/FakeApiServer.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace vorimo::test {

// The server's copy of one group behind "/v1/exchange/export" and "/v1/exchange/import" of a
// FakeApiServer, kept between requests. An import creates the records the server lacks (giving
// each "APP-" key a server key of its own, reported in "mapping", and carrying the new member and
// loan keys into the records of the same upload that refer to them), moves records forward when
// the upload ranks them higher, and refuses records of members the server does not hold (listed
// in "errors"). Server keys are the kind's prefix and a number from 101 on: M101, C101, L101 ...
class FakeExchangeServer final {
public:
    explicit FakeExchangeServer(FakeApiServer& server, QString tenant = QStringLiteral("fixture.chama"));

    // Adds a record (typed by its kind's columns), or replaces the one with the same key.
    void put(const QString& table, const Json& record);
    std::optional<Json> find(const QString& table, const QString& key) const;
    QList<Json> records(const QString& table) const;
    // The export document as the server hands it out (without the envelope).
    Json document() const;

    // From now on requests without "Authorization: Bearer <token>" are answered 401.
    void requireToken(const QString& token) { m_token = token; }
    // Changes the "data" of every later import answer before it is sent.
    void editImportAnswers(std::function<void(Json& data)> edit) { m_editImport = std::move(edit); }
    // The bodies of the imports received so far.
    const QList<Json>& imports() const { return m_imports; }

private:
    FakeReply answerExport(const RecordedRequest& request) const;
    FakeReply answerImport(const RecordedRequest& request);
    bool authorised(const RecordedRequest& request) const;
    QString nextKey(const QString& table);

    QString m_tenant;
    QMap<QString, QList<Json>> m_records;
    QMap<QString, int> m_issued;
    std::optional<QString> m_token;
    std::function<void(Json&)> m_editImport;
    QList<Json> m_imports;
};

} // namespace vorimo::test
