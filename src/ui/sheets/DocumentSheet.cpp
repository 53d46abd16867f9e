/*
 * Shows and saves the record of a group document, in two modes set by whether a document was
 * passed in: with one the sheet edits its details, without one it also picks a file and uploads
 * it. The constructor fills the fields and then watches the pick lists, whose deliveries refill
 * the two select fields. The chosen ids live in members beside those fields, and the save reads
 * the members. A picked file goes from pick() through choose() to take(), which reads it into
 * memory. check() must pass before send(), since the upload dereferences the file and the
 * category.
 */
#include "ui/sheets/DocumentSheet.h"

#include "data/errors/DescribeError.h"
#include "data/offline/LocalChamaRepository.h"
#include "data/repository/ChamaRepository.h"
#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/ToggleRow.h"
#include "ui/platform/DocumentFileKinds.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/platform/PickersProvider.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/NoteText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"

#include <QComboBox>
#include <QLineEdit>

namespace vorimo {
namespace {

const QColor kBlue(0x1F, 0x78, 0xB4);

// Tells whether the field offers an item with this id at the moment of the call. Items with an
// invalid value, such as "None", are skipped, because toLongLong() would turn them into 0 and
// match an id of 0. A missing id ends the loop before its first step.
bool holds(const SelectField* field, const std::optional<qint64>& id) {
    for (int i = 0; id && i < field->count(); ++i)
        if (field->itemValue(i).isValid() && field->itemValue(i).toLongLong() == *id)
            return true;
    return false;
}

} // namespace

const QStringList& DocumentSheet::extensions() {
    return documentFileKinds();
}

// Only the last ending goes: "minutes.2026.pdf" gives "minutes.2026", and ".pdf" gives an empty
// title.
QString DocumentSheet::titleOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

DocumentSheet::DocumentSheet(ProviderContainer& container, std::optional<GroupDocument> document,
                             std::optional<qint64> meetingId, QWidget* parent)
    : RecordSheet(container, parent)
    , m_document(std::move(document)) {
    const std::shared_ptr<const Clock> clock = ref().read(clockProvider);
    const bool editing = m_document.has_value();
    m_category = editing ? m_document->categoryId : std::nullopt;
    // A document without a date starts from the clock's current time. send() takes the date from
    // this value whether or not a day was picked, so saving such a document gives it that day.
    m_dateValue = editing && m_document->date ? *m_document->date : clock->now();
    m_meeting = editing && m_document->meetingId ? m_document->meetingId : meetingId;

    std::optional<QString> subtitle;
    if (!editing)
        subtitle = tr("Minutes, reports, receipts... Members see the shared ones in their app.");
    else if (m_document->fileName)
        subtitle = m_document->fileName;
    else
        subtitle = m_document->code;
    setFrame(new SheetFrame(editing ? tr("Edit document") : tr("Upload a document"), subtitle,
                            Icon::named("upload_file"), kBlue));

    // Editing leaves m_file null, which showFile() tests for and which callers of fileButton()
    // have to expect.
    if (!editing) {
        m_file = new Button(Button::Kind::Outlined, QString(), Icon::named("attach_file"));
        // A long file name is cut with an ellipsis; it never widens the sheet.
        m_file->setMinimumWidth(1);
        connect(m_file, &Button::clicked, this, &DocumentSheet::pick);
        frame()->addChild(m_file);
        frame()->addGap(14);
        showFile();
    }

    m_title = new TextField(tr("Title"));
    m_title->setLeadingIcon(Icon::named("title"));
    m_title->setText(editing ? m_document->title : QString());
    frame()->addChild(m_title);
    frame()->addGap(14);

    m_categoryField = new SelectField(tr("Category"));
    m_categoryField->setLeadingIcon(Icon::named("folder"));
    m_categoryField->setValue(m_category ? QVariant(*m_category) : QVariant());
    // A category the pick lists lack is shown as none chosen, and counts as none.
    m_categoryField->setCheck(
        [this] { return holds(m_categoryField, m_category) ? QString() : tr("Choose a category"); });
    frame()->addChild(m_categoryField);
    frame()->addGap(14);

    m_date = new DateField(tr("Date"), false, ref().read(pickersProvider), clock);
    m_date->setValue(m_dateValue);
    frame()->addChild(m_date);
    frame()->addGap(14);

    m_meetingField = new SelectField(tr("Meeting (optional)"));
    m_meetingField->setLeadingIcon(Icon::named("groups"));
    // The size hint follows the minimum contents length instead of the longest entry, so a long
    // meeting title does not widen the sheet.
    m_meetingField->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    frame()->addChild(m_meetingField);
    frame()->addGap(14);

    m_description = new TextArea(tr("Description (optional)"), 2, 5);
    m_description->setText(editing ? m_document->description.value_or(QString()) : QString());
    frame()->addChild(m_description);
    frame()->addGap(14);

    m_tags = new TextField(tr("Tags (optional)"));
    m_tags->setLeadingIcon(Icon::named("sell"));
    m_tags->setHint(tr("minutes, 2026"));
    // The stored tags become one line of text, "minutes" and "2026" reading as "minutes, 2026".
    // The save hands the line over as it stands, without splitting it again.
    m_tags->setText(editing ? m_document->tags.join(QStringLiteral(", ")) : QString());
    frame()->addChild(m_tags);
    frame()->addGap(14);

    m_confidential = new ToggleRow(ToggleRow::Kind::Switch, tr("Confidential"),
                                   tr("Only officers see it - not the members"));
    m_confidential->setChecked(editing && m_document->isConfidential);
    frame()->addChild(m_confidential);
    setSaveButton(editing ? new SaveButton(tr("Save details"))
                          : new SaveButton(tr("Upload"), Icon::named("cloud_upload")));

    connect(m_categoryField, &SelectField::chosen, this, [this](const QVariant& value) {
        m_category = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    connect(m_meetingField, &SelectField::chosen, this, [this](const QVariant& value) {
        // An invalid value, as "None" carries, clears the meeting. Without the test toLongLong()
        // would make it the id 0.
        m_meeting = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    m_date->setOnPicked([this](const QDate& day) {
        // Midnight stands in for the time of day. The save sends only the date, so the time has no
        // effect on the record.
        m_dateValue = QDateTime(day, QTime(0, 0));
        m_date->setValue(m_dateValue);
    });
    saveOnEnter(m_title);
    saveOnEnter(m_tags);
    saveOnEnter(m_description);
    // Watched last: the callbacks write to m_categoryField and m_meetingField, so both fields must
    // exist before a delivery can arrive.
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) { showCategories(value); });
    ref().watch(meetingsProvider, [this](const AsyncValue<QList<Meeting>>& value) { showMeetings(value); });
}

void DocumentSheet::showFile() {
    if (!m_file)
        return;
    m_file->setText(m_pickedName.value_or(tr("Choose a file (PDF, Word, Excel, image ...)")));
    m_file->setIcon(Icon::named(m_pickedName ? "check_circle" : "attach_file"));
    // The accessible name is a separate copy of the text and has to be set again with each change
    // of it.
    m_file->setAccessibleName(m_file->text());
}

void DocumentSheet::showCategories(const AsyncValue<Lookups>& value) {
    // The last categories delivered stay while the pick lists reload and when a reload fails.
    const Lookups* lookups = lookupsOf(value);
    QList<QPair<QString, QVariant>> items;
    if (lookups)
        for (const NamedItem& item : lookups->documentCategories)
            items.append({item.name, QVariant(item.id)});
    m_categoryField->setItems(items);
}

// An error that is carried along while a reload runs is not told; it is told once the loading has
// ended. Otherwise the start of a retry would announce the old failure again.
void DocumentSheet::showMeetings(const AsyncValue<QList<Meeting>>& value) {
    // The picker decision: a list that failed to load is told, not left silently empty.
    if (value.hasError() && !value.isLoading())
        tellPickFailure(value.error());
    if (const QList<Meeting>* delivered = value.valueOrNull())
        m_meetings = *delivered;
    // "None" always comes first, also before the meetings have loaded once.
    QList<QPair<QString, QVariant>> items{{tr("None"), QVariant()}};
    if (m_meetings)
        for (const Meeting& meeting : *m_meetings) {
            // The date after the title tells apart meetings that share a title; a meeting without
            // one shows its title alone.
            QString text = meeting.title;
            if (meeting.date)
                text += QStringLiteral(" · ") + Fmt::date(*meeting.date);
            items.append({text, QVariant(meeting.id)});
        }
    // The items go in before the value, because holds() below asks the field for the list it has
    // just been given.
    m_meetingField->setItems(items);
    // A meeting the list lacks shows "None" and keeps its id.
    m_meetingField->setValue(holds(m_meetingField, m_meeting) ? QVariant(*m_meeting) : QVariant());
}

void DocumentSheet::pick() {
    // One picker at a time: m_picking turns away a second press until choose() is done with the
    // first, and a busy sheet takes no new file.
    if (m_picking || isBusy())
        return;
    m_picking = true;
    startDetached(choose(QPointer<DocumentSheet>(this)));
}

// Static and given a QPointer, since the sheet may be deleted while the picker is open. After the
// co_await self must be tested again before it is used; a file chosen for a sheet that has gone is
// dropped.
QCoro::Task<void> DocumentSheet::choose(QPointer<DocumentSheet> self) {
    BusyGuard idle(self, [sheet = self.data()] { sheet->m_picking = false; });
    // The local shared pointer lives in the coroutine's frame and keeps the picker alive until its
    // answer has come.
    std::shared_ptr<FilePicker> picker = self->ref().read(filePickerProvider);
    QCoro::Task<QList<PickedFile>> asked = picker->pickFiles(self, extensions());
    const QList<PickedFile> files = co_await std::move(asked);
    // Released before take(), so the sheet no longer counts as picking while the file is checked
    // and read.
    idle.release();
    // No file, or more than one: nothing changes.
    if (self && files.size() == 1)
        self->take(files.first());
}

// Checks the kind, the size and the reading in this order and changes the sheet only when all have
// passed. A refused file therefore leaves an earlier accepted one in place, with its name and
// bytes.
void DocumentSheet::take(const PickedFile& file) {
    // A typed name passes any filter: the kind is checked again.
    if (!PickedFile::hasExtension(file.name(), extensions())) {
        showToast(this, tr("That kind of file cannot be uploaded."), true);
        return;
    }
    // A group kept on the device keeps no file over its store's limit: refused unread.
    const bool local = ref().read(isLocalProvider);
    // The number is written into the text, apart from kMaxFileBytes, so the two have to be changed
    // together.
    const QString tooLarge = tr("Files up to 20 MB can be kept.");
    // A file of exactly kMaxFileBytes passes. For a group that is not local no size is checked
    // here.
    if (local && file.size() > LocalChamaRepository::kMaxFileBytes) {
        showToast(this, tooLarge, true);
        return;
    }
    QByteArray bytes;
    try {
        // The whole file is read now and kept in memory, so the upload does not depend on it still
        // being there, or unchanged, when the officer saves.
        bytes = file.read();
    } catch (const std::exception&) {
        showToast(this, describeError(std::current_exception()), true);
        return;
    }
    // It may have grown since it was chosen.
    if (local && bytes.size() > LocalChamaRepository::kMaxFileBytes) {
        showToast(this, tooLarge, true);
        return;
    }
    m_pickedName = file.name();
    m_pickedBytes = std::move(bytes);
    // A title already present wins; only a blank one, spaces included, is filled in. A second pick
    // therefore keeps the title that the first one proposed.
    if (m_title->text().trimmed().isEmpty()) {
        m_title->setText(titleOf(file.name()));
        // A long title reads from its start.
        m_title->editor()->setCursorPosition(0);
    }
    showFile();
}

bool DocumentSheet::check() {
    // Fails also while no pick lists have been delivered, as the field then has no items to hold
    // the category. Once it passes, m_category is known to have a value.
    if (!m_categoryField->validate())
        return false;
    // Only a new upload needs a file; an edit sends the record alone.
    if (!m_document && !m_pickedBytes) {
        showToast(this, tr("Choose the file to upload."), true);
        return false;
    }
    return true;
}

QCoro::Task<void> DocumentSheet::send() {
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    if (m_document) {
        const qint64 id = m_document->id;
        DocumentInput input;
        input.categoryId = m_category;
        input.title = NoteText::optional(m_title->text());
        input.date = m_dateValue.date();
        input.description = NoteText::optional(m_description->text());
        input.tags = NoteText::optional(m_tags->text());
        input.isConfidential = m_confidential->isChecked();
        // The member is sent, not the field's value: a meeting missing from the list is displayed
        // as "None", and reading the field would drop it from the record.
        input.meetingId = m_meeting;
        // The action owns copies of the repository pointer, the id and the input, so it needs
        // nothing from the sheet when it runs.
        auto action = [repository, id, input] { return repository->updateDocument(id, input); };
        QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Document saved."));
        co_await std::move(run);
    } else {
        QCoro::Task<void> run = sendUpload(repository);
        co_await std::move(run);
    }
}

QCoro::Task<void> DocumentSheet::sendUpload(std::shared_ptr<ChamaRepository> repository) {
    DocumentUpload upload;
    // Dereferenced without a test because check() has run: it refuses an upload without bytes,
    // take() sets the name together with them, and the category has passed its own check.
    upload.bytes = *m_pickedBytes;
    upload.fileName = *m_pickedName;
    upload.categoryId = *m_category;
    upload.title = NoteText::optional(m_title->text());
    upload.date = m_dateValue.date();
    upload.description = NoteText::optional(m_description->text());
    upload.tags = NoteText::optional(m_tags->text());
    upload.isConfidential = m_confidential->isChecked();
    upload.meetingId = m_meeting;
    auto action = [repository, upload] { return repository->uploadDocument(upload); };
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Document uploaded."));
    co_await std::move(run);
}

QCoro::Task<void> showDocumentSheet(QWidget* context, ProviderContainer& container,
                                    std::optional<GroupDocument> document, std::optional<qint64> meetingId) {
    QCoro::Task<void> shown =
        openSheet(context, new DocumentSheet(container, std::move(document), meetingId));
    co_await std::move(shown);
}

} // namespace vorimo
