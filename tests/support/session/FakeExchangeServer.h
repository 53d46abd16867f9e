#pragma once

#include "data/util/Json.h"
#include "support/session/FakeApiServer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vorimo::test {

// The server's copy of one group behind "/v1/exchange/export" and "/v1/exchange/import" of a
// FakeApiServer, kept between requests. An import creates the records the server lacks (giving
// each "APP-" key a server key of its own, reported in "mapping", and carrying the new member and
// loan keys into the records of the same upload that refer to them), moves records forward when
// the upload ranks them higher, and refuses records of members the server does not hold (listed
// in "errors"). Server keys are the kind's prefix and a number from 101 on: M101, C101, L101 ...
// By default it does not recognise a repeat: an "APP-" record sent again is stored again under a
// new key, as a server is free to do. After recogniseRepeats() it answers an "APP-" key it stored
// before with the key it gave it then (moving the record forward where the upload ranks it
// higher), and stores nothing new for it.
class FakeExchangeServer final {
public:
    // How an answer goes wrong on its way back.
    enum class Fault {
        Drop,        // the connection closes without an answer
        BadGateway,  // a proxy's 502 page
        HalfBody,    // the answer cut off half-way
        ServerError, // a 500 page, no answer of the server's own
    };

    explicit FakeExchangeServer(FakeApiServer& server, QString tenant = QStringLiteral("fixture.chama"));

    // Adds a record (typed by its kind's columns), or replaces the one with the same key.
    void put(const QString& table, const Json& record);
    // A record another officer made on the server: alike to `like` but for a key of the server's
    // own and the fields in `changes`. Answers its key.
    QString makeLookAlike(const QString& table, const Json& like, const Json& changes = Json::object());
    std::optional<Json> find(const QString& table, const QString& key) const;
    QList<Json> records(const QString& table) const;
    // The export document as the server hands it out (without the envelope).
    Json document() const;

    // From now on an "APP-" key sent again is known by the key it was given.
    void recogniseRepeats() { m_recognisesRepeats = true; }
    // From now on requests without "Authorization: Bearer <token>" are answered 401.
    void requireToken(const QString& token) { m_token = token; }
    // Changes the "data" of every later import answer before it is sent.
    void editImportAnswers(std::function<void(Json& data)> edit) { m_editImport = std::move(edit); }
    // The bodies of the imports received so far.
    const QList<Json>& imports() const { return m_imports; }

    // After `goodOnesFirst` more answered exports, every export fails with the fault (Qt's own
    // retries of a read included) until heal().
    void failExport(Fault fault, int goodOnesFirst = 0) { m_exportFault = {{fault, goodOnesFirst}}; }
    void heal() {
        m_exportFault.reset();
        m_importFault.reset();
        m_unstoredFault.reset();
    }
    // The next import is stored in full, and then its answer is lost to the fault.
    void loseImportAnswer(Fault fault) { m_importFault = fault; }
    // The next import never reaches the store (dropped on its way, or refused by a gateway): its
    // answer is the fault alone, and nothing of it is stored.
    void loseImport(Fault fault) { m_unstoredFault = fault; }
    // The next import is not stored: it is answered with `reply` alone (a redirect, say).
    void turnNextImportAway(FakeReply reply) { m_turnAway = std::move(reply); }
    // Changes the text of every later import answer before it is sent (after editImportAnswers).
    void editImportAnswerText(std::function<void(QByteArray& text)> edit) {
        m_editImportText = std::move(edit);
    }
    static FakeReply faulty(const FakeReply& answer, Fault fault);

private:
    FakeReply answerExport(const RecordedRequest& request) const;
    FakeReply answerImport(const RecordedRequest& request);
    bool authorised(const RecordedRequest& request) const;
    QString nextKey(const QString& table);

    QString m_tenant;
    QMap<QString, QList<Json>> m_records;
    QMap<QString, int> m_issued;
    bool m_recognisesRepeats = false;
    QMap<QString, QHash<QString, QString>> m_givenKeys; // per table: device key to the key it got
    std::optional<QString> m_token;
    std::function<void(Json&)> m_editImport;
    std::function<void(QByteArray&)> m_editImportText;
    std::optional<FakeReply> m_turnAway;
    QList<Json> m_imports;
    mutable std::optional<std::pair<Fault, int>> m_exportFault;
    std::optional<Fault> m_importFault;
    std::optional<Fault> m_unstoredFault;
};

} // namespace vorimo::test
