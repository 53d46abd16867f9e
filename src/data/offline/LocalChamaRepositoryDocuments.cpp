// Group documents of the offline repository: records and their files, kept on the device only.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/groups/SecureRandom.h"
#include "data/offline/LocalDocumentRecords.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalValue.h"

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

// Keeps each document as two rows under one code, the details in one and the bytes in the other.
// Uploading and deleting change both rows in one transaction, an update touches the details alone,
// and a download goes from the details to the bytes through the code. Writers await their turn,
// load a snapshot, check the permission and resolve what the input refers to before they write
// anything.
const QString kDocuments = u"documents"_s;
const QString kFiles = u"documentFiles"_s;
const QString kDateMessage = u"Enter the date of the document."_s;

// Called right after the snapshot is loaded, so a login without the permission is refused before
// its input is looked at.
void requireDocuments(const LocalSnapshot& s) {
    s.require(u"canManageDocuments"_s, u"the chairperson, the secretary or the treasurer"_s);
}

// Like other device-made keys: the time in base 36 and a random part, so two uploads within one
// millisecond still get different codes.
QString newDocumentCode(const Clock& clock) {
    // Base 36 digits and hex both come out in lower case, so the whole code is raised at the end.
    // The four random bytes add eight hex digits.
    return (u"APP-DOC-"_s + QString::number(clock.now().toMSecsSinceEpoch(), 36) +
            QString::fromLatin1(SecureRandom::bytes(4).toHex()))
        .toUpper();
}

// The file name without its last extension; the whole name when it has none.
QString baseName(const QString& fileName) {
    // Only the last dot counts: "minutes.final.pdf" gives "minutes.final".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

// Accepts the forms in which bytes may come out of the store: null, a list of numbers or a byte
// array. Null gives an empty array, so the download yields an empty file and not an error.
QByteArray fileBytes(const QVariant& stored) {
    if (stored.isNull())
        return {};
    // Each number in the list stands for one byte and is narrowed to it, so 255 becomes the byte
    // FF.
    if (stored.typeId() == QMetaType::QVariantList) {
        QByteArray out;
        for (const QVariant& b : stored.toList())
            out.append(char(b.toInt()));
        return out;
    }
    return stored.toByteArray();
}

} // namespace

QCoro::Task<QList<GroupDocument>> LocalChamaRepository::documents(bool /*mine*/) {
    const auto s = load();
    co_return LocalDocumentRecords::records(*s, LocalDocumentRecords::visible(*s));
}

QCoro::Task<DocumentFile> LocalChamaRepository::downloadDocument(qint64 id, bool /*mine*/) {
    const auto s = load();
    const Row& document = LocalDocumentRecords::find(*s, id);
    // The id only finds the details row; the file row is keyed by the code.
    const QString code = LocalValue::text(document.value(u"code"_s));
    const QVariant fileName = document.value(u"fileName"_s);
    co_return DocumentFile{fileName.isNull() ? u"document"_s : LocalValue::text(fileName),
                           fileBytes(m_store->value(kFiles, u"code"_s, code, u"bytes"_s))};
}

QCoro::Task<void> LocalChamaRepository::uploadDocument(DocumentUpload upload) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requireDocuments(*s);
    // Both size checks come before any write, and a file of exactly the maximum size is accepted.
    if (upload.bytes.isEmpty())
        throw ApiException(u"The file is empty."_s, 422);
    if (upload.bytes.size() > kMaxFileBytes)
        throw ApiException(u"Files up to 20 MB can be kept."_s, 422);
    LocalInput::requireDay(upload.date, kDateMessage);
    // Resolved first: a meeting that is gone must not leave a file behind.
    const std::optional<QString> meetingCode = LocalRecords::meetingCode(*s, upload.meetingId);

    // Generated once and used for both rows, because downloading and deleting find the file by the
    // document's code.
    const QString code = newDocumentCode(*m_clock);
    // A title of nothing but spaces counts as missing, and the file name without its extension
    // takes its place below.
    const QString title = upload.title.value_or(QString()).trimmed();
    // The category id is a position counted from one. With four categories, id 1 reads index 0 and
    // id 4 reads index 3, while 0 and 5 become Other. The range must be tested first because at()
    // does not accept an index outside the list.
    const qsizetype categories = s->documentCategories.size();
    const QString category = upload.categoryId >= 1 && upload.categoryId <= categories
                                 ? s->documentCategories.at(upload.categoryId - 1)
                                 : u"Other"_s;

    // Without the transaction, a failure of the second insert could leave bytes that no document
    // refers to.
    StoreTransaction transaction(*m_store);
    m_store->insert(kFiles, {{u"code"_s, code}, {u"bytes"_s, upload.bytes}});
    // The file name is kept as given; whoever builds a path from it sanitises it there.
    m_store->insert(kDocuments, {{u"code"_s, code},
                                 {u"title"_s, title.isEmpty() ? baseName(upload.fileName) : title},
                                 {u"category"_s, category},
                                 {u"date"_s, LocalValue::day(upload.date)},
                                 {u"description"_s, LocalInput::trimmedOrNull(upload.description)},
                                 {u"tags"_s, LocalInput::trimmedOrNull(upload.tags)},
                                 {u"isConfidential"_s, upload.isConfidential},
                                 {u"meetingCode"_s, LocalInput::orNull(meetingCode)},
                                 {u"fileName"_s, upload.fileName},
                                 {u"fileSize"_s, qint64(upload.bytes.size())},
                                 {u"uploadedBy"_s, LocalValue::text(s->user.value(u"userName"_s))},
                                 {u"updatedAt"_s, stamp()}});
    transaction.commit();
    co_return;
}

QCoro::Task<void> LocalChamaRepository::updateDocument(qint64 id, DocumentInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requireDocuments(*s);
    const Row& document = LocalDocumentRecords::find(*s, id);
    LocalInput::requireDay(input.date, kDateMessage);
    const std::optional<QString> meetingCode = LocalRecords::meetingCode(*s, input.meetingId);

    // These fields are part of every update, so a description or tags that come out as null
    // replace the earlier text. Title and category are added below only when the input has a
    // usable value.
    Row values{{u"date"_s, LocalValue::day(input.date)},
               {u"description"_s, LocalInput::trimmedOrNull(input.description)},
               {u"tags"_s, LocalInput::trimmedOrNull(input.tags)},
               {u"isConfidential"_s, input.isConfidential},
               {u"meetingCode"_s, LocalInput::orNull(meetingCode)},
               {u"updatedAt"_s, stamp()}};
    // A blank title is left out of the update; unlike on upload, the file name is not used in its
    // place.
    if (const QString title = input.title.value_or(QString()).trimmed(); !title.isEmpty())
        values.insert(u"title"_s, title);
    // An id outside the list is left out of the update here, whereas an upload files it under
    // Other.
    if (input.categoryId && *input.categoryId >= 1 && *input.categoryId <= s->documentCategories.size())
        values.insert(u"category"_s, s->documentCategories.at(*input.categoryId - 1));
    m_store->update(kDocuments, u"code"_s, LocalValue::text(document.value(u"code"_s)), values);
    co_return;
}

QCoro::Task<void> LocalChamaRepository::deleteDocument(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requireDocuments(*s);
    const QString code = LocalValue::text(LocalDocumentRecords::find(*s, id).value(u"code"_s));
    // Both rows go in one transaction, so a failure cannot remove the details and leave the bytes
    // behind.
    StoreTransaction transaction(*m_store);
    m_store->remove(kDocuments, u"code"_s, code);
    m_store->remove(kFiles, u"code"_s, code);
    transaction.commit();
    co_return;
}

} // namespace vorimo
