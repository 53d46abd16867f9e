#include "ui/sheets/RecordSheet.h"

#include "data/errors/DescribeError.h"
#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/FieldFrame.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/state/ViewRef.h"

#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace vorimo {
namespace {

// Turns the save button back when the save ends however it ends, if the sheet is still there.
class BusyReset final {
public:
    explicit BusyReset(QPointer<SaveButton> button)
        : m_button(std::move(button)) {}
    BusyReset(const BusyReset&) = delete;
    BusyReset& operator=(const BusyReset&) = delete;
    ~BusyReset() {
        if (m_button)
            m_button->setBusy(false);
    }

private:
    QPointer<SaveButton> m_button;
};

} // namespace

RecordSheet::RecordSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_ref(new ViewRef(container, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

RecordSheet::~RecordSheet() = default;

ProviderContainer& RecordSheet::container() const {
    return m_ref->container();
}

void RecordSheet::setFrame(SheetFrame* frame) {
    m_frame = frame;
    layout()->addWidget(frame);
}

void RecordSheet::setSaveButton(SaveButton* button) {
    m_save = button;
    m_frame->addChild(button);
    connect(button, &SaveButton::pressed, this, &RecordSheet::save);
}

void RecordSheet::saveOnEnter(TextField* field) {
    connect(field, &TextField::submitted, this, &RecordSheet::save);
}

void RecordSheet::saveOnEnter(AmountField* field) {
    connect(field, &AmountField::submitted, this, &RecordSheet::save);
}

void RecordSheet::saveOnEnter(TextArea* field) {
    connect(field, &TextArea::submitted, this, &RecordSheet::save);
}

bool RecordSheet::isBusy() const {
    return m_save && m_save->isBusy();
}

void RecordSheet::focusFirstProblem() {
    FocusLanding::focusFirstInvalid(this);
}

bool RecordSheet::showsMessage() const {
    const auto shown = [this](const QWidget* field) { return field->isVisibleTo(this); };
    for (const TextField* field : findChildren<TextField*>()) {
        if (field->hasError() && shown(field))
            return true;
    }
    for (const FieldFrame* field : findChildren<FieldFrame*>()) {
        if (field->hasError() && shown(field))
            return true;
    }
    return false;
}

void RecordSheet::save() {
    if (isBusy())
        return;
    // Nothing is saved while a field of the sheet shows a message, whatever put it there.
    if (!check() || showsMessage()) {
        focusFirstProblem();
        return;
    }
    m_save->setBusy(true);
    startDetached(run(QPointer<RecordSheet>(this)));
}

QCoro::Task<void> RecordSheet::run(QPointer<RecordSheet> self) {
    const BusyReset reset(self->m_save);
    QCoro::Task<void> sent = self->send();
    co_await std::move(sent);
}

const Lookups* RecordSheet::lookupsOf(const AsyncValue<Lookups>& value) {
    if (value.hasError() && !value.isLoading())
        tellPickFailure(value.error());
    // The last value delivered: a failed reload (a group gone offline after a write) must not
    // empty the drop-downs and hide what was chosen.
    if (const Lookups* delivered = value.valueOrNull())
        m_lookups = *delivered;
    return m_lookups ? &*m_lookups : nullptr;
}

void RecordSheet::fillWhenShown(std::function<void()> fill) {
    if (m_shown) {
        fill();
        return;
    }
    m_fill = std::move(fill);
}

void RecordSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (std::function<void()> fill = std::exchange(m_fill, nullptr))
        fill();
}

void RecordSheet::tellPickFailure(const std::exception_ptr& error) {
    // The picker decision: a failed load is told, never a silent empty list; each failure once.
    if (!error || m_told.contains(error))
        return;
    m_told.append(error);
    ErrorReportOptions options;
    options.where = QString::fromLatin1(metaObject()->className());
    startDetached(ErrorReporter::report(error, std::nullopt, options));
    // Later: a sheet is built before it is shown.
    const QString message = describeError(error);
    QMetaObject::invokeMethod(
        this, [this, message] { showToast(this, message, true); }, Qt::QueuedConnection);
}

} // namespace vorimo
