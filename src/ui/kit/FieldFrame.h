#pragma once

#include "ui/theme/Icon.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorimo {

class TextLabel;

// The filled field box of the kit around an editor that is not a line edit (a drop-down, a
// multi-line text): the label small at the top of the box, the editor under it, an optional
// leading icon, and under the box a helper text of up to two lines, replaced in red by an error.
// The edge follows the editor's focus. The editor's accessible name is the label, its
// description the helper or error line.
class FieldFrame : public QWidget {
    Q_OBJECT

public:
    FieldFrame(const QString& label, QWidget* editor, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLeadingIcon(const Icon& icon);
    void setHelperText(const QString& helper);
    // An empty text clears the error.
    void setErrorText(const QString& error);
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    // The field's check: the message for the value it holds, empty when the value is right.
    // validate() shows it. Once a message stands (whoever set it), the change that puts the value
    // right takes it away at once, and the editor's description with it.
    void setCheck(std::function<QString()> check);
    // Shows the check's message (none: clears it); true when the value is right.
    bool validate();
    QWidget* editor() const { return m_editor; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The height the editor wants inside the box.
    virtual int editorHeight() const;
    void relayout();
    // The field calls it whenever its value changes (after telling of the change).
    void valueChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int boxHeight() const;
    int supportHeight(int width) const;
    int textLeft() const;
    void updateSupport();

    QString m_label;
    QString m_helper;
    QString m_error;
    Icon m_leading;
    std::function<QString()> m_check;
    QWidget* m_editor = nullptr;
    TextLabel* m_support = nullptr;
    bool m_focused = false;
};

} // namespace vorimo
