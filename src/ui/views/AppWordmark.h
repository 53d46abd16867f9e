#pragma once

#include <QWidget>

namespace vorimo {

class AppLogo;
class ProductTag;
class TextLabel;

// The logo followed by the product name "Vorimo" at half the logo's size and the product tag
// under the name. As wide as its content.
class AppWordmark final : public QWidget {
    Q_OBJECT

public:
    explicit AppWordmark(qreal size = 44, bool onDark = false, QWidget* parent = nullptr);

    AppLogo* logo() const { return m_logo; }
    TextLabel* name() const { return m_name; }
    ProductTag* tag() const { return m_tag; }
    // Space between the logo and the name: 0.28 × size.
    qreal gap() const { return 0.28 * m_size; }
    static QFont nameFont(qreal size);

private:
    qreal m_size;
    AppLogo* m_logo = nullptr;
    TextLabel* m_name = nullptr;
    ProductTag* m_tag = nullptr;
};

} // namespace vorimo
