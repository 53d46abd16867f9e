#pragma once

#include <QWidget>

namespace vorimo {

class BrandBacking;
class TextLabel;

// Who the member is, at the top of the record's brand header: the initials, the name (the
// record's heading) and the line under it, on a panel of navy, for white on the gradient's amber
// end would not read.
class MemberHeaderIdentity final : public QWidget {
    Q_OBJECT

public:
    MemberHeaderIdentity(const QString& name, const QString& subLine, QWidget* parent = nullptr);

    TextLabel* nameLabel() const { return m_name; }
    TextLabel* subLineLabel() const { return m_sub; }
    BrandBacking* backing() const { return m_backing; }

private:
    TextLabel* m_name = nullptr;
    TextLabel* m_sub = nullptr;
    BrandBacking* m_backing = nullptr;
};

} // namespace vorimo
