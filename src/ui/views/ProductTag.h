#pragma once

#include <QWidget>

namespace vorimo {

// The pill "GROUP SAVINGS" that goes with the product name.
class ProductTag final : public QWidget {
    Q_OBJECT

public:
    explicit ProductTag(bool onDark = false, QWidget* parent = nullptr);

    static QString text() { return QStringLiteral("GROUP SAVINGS"); }
    bool isOnDark() const { return m_onDark; }
    QColor fillColor() const;
    QColor textColor() const;
    static QFont font();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_onDark;
};

} // namespace vorimo
