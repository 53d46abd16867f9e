#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <QPointer>

class QVariantAnimation;

namespace vorimo {

class Spinner;

// The four Material buttons. Filled and tonal buttons are 56 high, outlined ones 54, and all
// three take the full width they are given; a text button is as wide as its label. While busy
// it is drawn disabled, its label cross-fades (200 ms) into a 20-unit spinner, clicks and keys
// are ignored and the width stays as it was; it keeps the focus it has, so the keyboard does not
// lose its place. A dialog's default button (the one Enter answers) wears a ring.
class Button final : public TapSurface {
    Q_OBJECT

public:
    enum class Kind { Filled, Tonal, Outlined, Text };

    Button(Kind kind, const QString& text, QWidget* parent = nullptr);
    Button(Kind kind, const QString& text, const Icon& icon, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setIcon(const Icon& icon);

    // A filled button in other colours than primary (an accent); invalid colours go back to the
    // theme's.
    void setColors(const QColor& background, const QColor& foreground);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // Offered or held back while work runs. Held back, a button that holds the focus (or shows
    // busy already) shows busy and stays enabled, so the focus stays on it and a second press
    // does nothing; any other is disabled. Offered, it is enabled and idle.
    void setOffered(bool offered);
    // How far the label has given way to the spinner: 0 idle, 1 busy.
    qreal busyProgress() const { return m_busyProgress; }
    // The spinner's colour: white over the dark theme's disabled fill; over the light theme's
    // pale one, and on buttons without a fill, the disabled label colour, which stays readable.
    QColor spinnerColor() const;

    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();
    QColor foreground() const;
    QColor background() const;
    QColor fill() const;
    bool looksDisabled() const { return m_busy || !isEnabled(); }
    void setBusyProgress(qreal progress);
    // Where the icon (or, without one, the label) starts.
    qreal contentLeft() const;
    void placeSpinner();
    QFont labelFont() const;

    Kind m_kind;
    QString m_text;
    Icon m_icon;
    bool m_busy = false;
    qreal m_busyProgress = 0;
    bool m_default = false;
    Spinner* m_spinner = nullptr;
    QPointer<QVariantAnimation> m_busyFade;
    QColor m_background;
    QColor m_foreground;
};

} // namespace vorimo
