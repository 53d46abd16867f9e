#pragma once

#include "ui/theme/Icon.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVariantAnimation;

namespace vorimo {

class IconButton;
class TextLabel;

// The filled Material text field: a rounded, filled box with a label that rests inside it while
// the field is empty and floats above the text once it has focus or text; a hint shown while the
// field is focused and empty; a line under the box for a helper text, replaced in red by an
// error; an optional leading icon; and for passwords an eye that shows or hides the text.
class TextField final : public QWidget {
    Q_OBJECT

public:
    explicit TextField(const QString& label = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setHint(const QString& hint);
    void setHelperText(const QString& helper);
    QString helperText() const { return m_helper; }
    // An empty text clears the error.
    void setErrorText(const QString& error);
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    // The field's check: the message for a text, empty when the text is right. validate() shows
    // the message for the text there is. Once a message stands (whoever set it), the change that
    // puts the text right takes it away at once, and the editor's description with it; a change
    // that leaves the text wrong leaves the message.
    void setCheck(std::function<QString(const QString&)> check);
    // Shows the check's message (none: clears it); true when the text is right.
    bool validate();
    void setLeadingIcon(const Icon& icon);
    // A text drawn before the input once the label floats ("KES "), in the input's font.
    void setPrefixText(const QString& prefix);
    QString prefixText() const { return m_prefix; }
    // A text drawn after the input once the label floats ("% a month"), in the label's colour.
    void setSuffixText(const QString& suffix);
    QString suffixText() const { return m_suffix; }

    // A password field hides its text and, with its own eye, shows the eye toggle; one without
    // follows another field's eye through setTextVisible. Hidden text never reaches a screen
    // reader (KitAccessibility).
    void setPassword(bool password, bool ownEye = true);
    bool isPassword() const { return m_password; }
    bool isTextVisible() const;
    void setTextVisible(bool visible);
    // The eye of a password field: a Tab stop and a toggle, "Show password", checked while the
    // text shows; its tooltip says what a press does.
    IconButton* eyeButton() const;

    QLineEdit* editor() const { return m_editor; }
    // True while the label sits above the text.
    bool isLabelFloating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString& text);
    void submitted();
    // The eye (or setTextVisible) showed or hid the text.
    void textVisibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    void updateFloat();
    void layoutChildren();
    void updateSupportLine();
    int boxHeight() const;
    int prefixWidth() const;
    int suffixWidth() const;

    QLineEdit* m_editor = nullptr;
    IconButton* m_eye = nullptr;
    TextLabel* m_support = nullptr;
    QString m_label;
    QString m_hint;
    QString m_helper;
    QString m_error;
    QString m_prefix;
    QString m_suffix;
    std::function<QString(const QString&)> m_check;
    Icon m_leading;
    bool m_password = false;
    bool m_focused = false;
    qreal m_float = 0; // 0 resting inside, 1 floating above
    QPointer<QVariantAnimation> m_floatAnimation;
};

} // namespace vorimo
