#pragma once

#include <QWidget>

class QHBoxLayout;

namespace vorimo {

class IconButton;
class TextLabel;

// The top app bar: transparent, an optional back arrow, the title at the left in the title-large
// style at weight 700, and actions at the right.
class TopBar final : public QWidget {
    Q_OBJECT

public:
    explicit TopBar(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setBackVisible(bool visible);
    bool isBackVisible() const;
    // Appends a widget (usually an IconButton) to the actions at the right.
    void addAction(QWidget* action);

    IconButton* backButton() const { return m_back; }

    QSize sizeHint() const override { return {360, 64}; }

signals:
    void backRequested();

private:
    void applyTheme();

    IconButton* m_back = nullptr;
    TextLabel* m_title = nullptr;
    QHBoxLayout* m_actions = nullptr;
};

} // namespace vorimo
