#pragma once

#include "data/util/Clock.h"
#include "ui/account/GradientPage.h"

#include <QList>

#include <functional>
#include <memory>

namespace vorimo {

class AppWordmark;
class IconButton;
class TextLabel;

// The page of the registration, verification and password-reset screens: the brand gradient, a
// white back arrow that always shows (its effect is entirely onBack's), the wordmark on dark and,
// resting on the window's lower edge, a sheet at most 480 wide holding the title, the subtitle,
// the screen's own widgets in order and the footer "© <year> Vorimo: Group Savings". The year is
// the clock's at construction.
class AuthFrame final : public GradientPage {
    Q_OBJECT

public:
    AuthFrame(const QString& title, const QString& subtitle, const QList<QWidget*>& children,
              std::function<void()> onBack, std::shared_ptr<const Clock> clock = Clock::system(),
              QWidget* parent = nullptr);

    IconButton* backButton() const { return m_back; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    TextLabel* footer() const { return m_footer; }
    QWidget* sheet() const { return m_sheet; }
    AppWordmark* wordmark() const { return m_wordmark; }

    static QString footerText(const QDate& today);

protected:
    void showEvent(QShowEvent* event) override;

private:
    IconButton* m_back = nullptr;
    AppWordmark* m_wordmark = nullptr;
    QWidget* m_sheet = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_subtitle = nullptr;
    TextLabel* m_footer = nullptr;
    bool m_entered = false;
};

} // namespace vorimo
