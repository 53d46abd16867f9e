#pragma once

#include <QWidget>

class QHBoxLayout;

namespace vorimo {

class ElidedLabel;
class IconButton;

// The top app bar: transparent, an optional back arrow, the title at the left in the title-large
// style at weight 700 on one line (cut with an ellipsis when long; the whole title is its
// accessible name), and actions at the right.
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
    ElidedLabel* titleLabel() const { return m_title; }

    QSize sizeHint() const override { return {360, 64}; }

signals:
    void backRequested();

private:
    void applyTheme();

    IconButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    QHBoxLayout* m_actions = nullptr;
};

} // namespace vorimo
