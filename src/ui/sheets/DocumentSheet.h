#pragma once

#include "data/models/GroupDocument.h"
#include "data/models/Meeting.h"
#include "ui/platform/FilePicker.h"
#include "ui/sheets/RecordSheet.h"

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <optional>

namespace vorimo {

class Button;
class ChamaRepository;
class DateField;
class SelectField;
class TextArea;
class TextField;
class ToggleRow;

// Uploads a file to the group's documents with its record, or edits the record of a document
// already stored (never its file): title, category, date, meeting, description, tags and
// whether only officers see it. The file must be one of the kinds the group keeps; for a group
// kept on the device a file over the store's limit is refused before it is read.
class DocumentSheet final : public RecordSheet {
    Q_OBJECT

public:
    // The kinds of file that may be uploaded, as the picker offers them.
    static const QStringList& extensions();

    DocumentSheet(ProviderContainer& container, std::optional<GroupDocument> document,
                  std::optional<qint64> meetingId, QWidget* parent = nullptr);

    // Only when uploading.
    Button* fileButton() const { return m_file; }
    TextField* titleField() const { return m_title; }
    SelectField* categoryField() const { return m_categoryField; }
    DateField* dateField() const { return m_date; }
    SelectField* meetingField() const { return m_meetingField; }
    TextArea* descriptionField() const { return m_description; }
    TextField* tagsField() const { return m_tags; }
    ToggleRow* confidentialRow() const { return m_confidential; }

    std::optional<QString> pickedName() const { return m_pickedName; }
    qsizetype pickedSize() const { return m_pickedBytes ? m_pickedBytes->size() : -1; }
    std::optional<qint64> categoryId() const { return m_category; }
    std::optional<qint64> meetingId() const { return m_meeting; }
    bool isPicking() const { return m_picking; }

    // The title a picked file proposes: its name before the last ".", the whole name without one.
    static QString titleOf(const QString& fileName);

    // Lets the officer choose the file (the file button's action).
    void pick();

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    static QCoro::Task<void> choose(QPointer<DocumentSheet> self);
    // Takes the chosen file, unless it is of another kind, too large to keep or unreadable.
    void take(const PickedFile& file);
    QCoro::Task<void> sendUpload(std::shared_ptr<ChamaRepository> repository);
    void showCategories(const AsyncValue<Lookups>& value);
    void showMeetings(const AsyncValue<QList<Meeting>>& value);
    void showFile();

    std::optional<GroupDocument> m_document;
    Button* m_file = nullptr;
    TextField* m_title = nullptr;
    SelectField* m_categoryField = nullptr;
    DateField* m_date = nullptr;
    SelectField* m_meetingField = nullptr;
    TextArea* m_description = nullptr;
    TextField* m_tags = nullptr;
    ToggleRow* m_confidential = nullptr;
    std::optional<qint64> m_category;
    QDateTime m_dateValue;
    std::optional<qint64> m_meeting;
    std::optional<QString> m_pickedName;
    std::optional<QByteArray> m_pickedBytes;
    bool m_picking = false;
    // The meetings last delivered, kept through a failed reload.
    std::optional<QList<Meeting>> m_meetings;
};

// Opens the document sheet from `context` and completes when it has closed: a new upload
// without arguments, a new upload filed with a meeting with `meetingId`, or the record of
// `document` to edit (`meetingId` then stands only for a document that has no meeting).
QCoro::Task<void> showDocumentSheet(QWidget* context, ProviderContainer& container,
                                    std::optional<GroupDocument> document = std::nullopt,
                                    std::optional<qint64> meetingId = std::nullopt);

} // namespace vorimo
