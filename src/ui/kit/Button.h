#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

namespace vorimo {

class Spinner;

// The four Material buttons. Filled and tonal buttons are 56 high, outlined ones 54, and all
// three take the full width they are given; a text button is as wide as its label. While busy
// the label gives way to a spinner and clicks are ignored, and the width stays as it was.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();
    QColor foreground() const;
    QColor background() const;
    QFont labelFont() const;

    Kind m_kind;
    QString m_text;
    Icon m_icon;
    bool m_busy = false;
    Spinner* m_spinner = nullptr;
    QColor m_background;
    QColor m_foreground;
};

} // namespace vorimo
