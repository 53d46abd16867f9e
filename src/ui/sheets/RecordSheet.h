#pragma once

#include "data/models/Lookups.h"
#include "session/state/AsyncValue.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <exception>
#include <functional>

#include <optional>

namespace vorimo {

class AmountField;
class ProviderContainer;
class SaveButton;
class SheetFrame;
class TextArea;
class TextField;
class ViewRef;

// What the record sheets share: the frame, the save button and the one save flow. A save checks
// the form (each field shows its own message, and focus goes to the first), turns the button
// busy, awaits the sheet's send()
// (which goes through runAction) and, while the sheet is still there, turns it back, also when
// send() ends in a programming error. While busy, a second press or Enter starts nothing.
class RecordSheet : public QWidget {
    Q_OBJECT

public:
    ~RecordSheet() override;

    SheetFrame* frame() const { return m_frame; }
    SaveButton* saveButton() const { return m_save; }
    bool isBusy() const;
    // Starts a save unless one runs, a field refuses its input or a field shows a message.
    void save();
    // Whether a field of the sheet shows a message.
    bool showsMessage() const;

protected:
    RecordSheet(ProviderContainer& container, QWidget* parent);

    ViewRef& ref() const { return *m_ref; }
    ProviderContainer& container() const;
    // The frame fills the sheet; the save button goes last into it.
    void setFrame(SheetFrame* frame);
    void setSaveButton(SaveButton* button);
    // Enter in a one-line field saves; Ctrl+Enter in a multi-line one.
    void saveOnEnter(TextField* field);
    void saveOnEnter(AmountField* field);
    void saveOnEnter(TextArea* field);
    // The pick lists as a sheet shows them: the last ones delivered, kept while they reload and
    // through a failed reload; none before any arrived. A failure is told once in an error toast
    // and sent to the error reporter.
    const Lookups* lookupsOf(const AsyncValue<Lookups>& value);
    // Tells a pick list's failure once: an error toast and the error reporter.
    void tellPickFailure(const std::exception_ptr& error);
    // Runs `fill` (filling drop-downs) now when the sheet has shown, else when it first shows; a
    // later call before then replaces the earlier one. On its way into its overlay the sheet is
    // placed under new parents, and under the app's style sheet each placing restyles every
    // drop-down inside with all its items laid out anew: a list of every member paid that
    // each time.
    void fillWhenShown(std::function<void()> fill);

    void showEvent(QShowEvent* event) override;

    // Shows every field's message; true when all pass.
    virtual bool check() = 0;
    // Sends the record through runAction.
    virtual QCoro::Task<void> send() = 0;
    // After a refused save: focus to the first control with a message, where a screen reader
    // reads the message with it (by default the first field with an error).
    virtual void focusFirstProblem();

private:
    static QCoro::Task<void> run(QPointer<RecordSheet> self);

    ViewRef* m_ref = nullptr;
    SheetFrame* m_frame = nullptr;
    SaveButton* m_save = nullptr;
    std::optional<Lookups> m_lookups;
    QList<std::exception_ptr> m_told;
    bool m_shown = false;
    std::function<void()> m_fill;
};

} // namespace vorimo
