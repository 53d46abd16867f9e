#pragma once

#include <QWidget>

namespace vorimo {

class AppLogo;
class HeaderOrnaments;
class ProductTag;
class Spinner;
class TextLabel;

// The page shown while the stored sign-in is checked: the brand gradient with its ornaments and,
// centred, the logo, the name, the tag, the motto and a spinner, each entering on its own cue
// from the first frame. No controls, no logic.
class SplashScreen final : public QWidget {
    Q_OBJECT

public:
    explicit SplashScreen(QWidget* parent = nullptr);

    AppLogo* logo() const { return m_logo; }
    TextLabel* name() const { return m_name; }
    ProductTag* tag() const { return m_tag; }
    TextLabel* motto() const { return m_motto; }
    Spinner* spinner() const { return m_spinner; }

    static QString mottoText() { return QStringLiteral("Save together, grow together"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutColumn();
    void startEntrance();

    HeaderOrnaments* m_ornaments = nullptr;
    QWidget* m_logoHolder = nullptr;
    AppLogo* m_logo = nullptr;
    TextLabel* m_name = nullptr;
    ProductTag* m_tag = nullptr;
    TextLabel* m_motto = nullptr;
    Spinner* m_spinner = nullptr;
    bool m_started = false;
};

} // namespace vorimo
