#pragma once

#include "ui/theme/ColorScheme.h"
#include "ui/theme/TypeScale.h"

#include <QColor>
#include <QFont>
#include <QMargins>

namespace vorimo {

enum class Brightness { Light, Dark };

// How a page enters: the fade-forwards transition on the desktop.
enum class PageTransition { FadeForwards };

// One complete look: the colour scheme, the page background, the type scale's colours and the
// settings of every standard component. Lengths are logical pixels.
struct Theme {
    Brightness brightness = Brightness::Light;
    ColorScheme scheme;
    QColor pageBackground;
    // AppColors::indigo as text or an icon: itself in light, a lighter indigo in dark, where the
    // named one is too dark to read on the surfaces.
    QColor indigoInk;

    struct AppBar {
        QColor background; // transparent
        QColor foreground;
        qreal elevation = 0;
        bool centerTitle = false;
        QFont titleFont;
        bool lightStatusIcons = false;
    } appBar;

    struct Card {
        QColor color;
        qreal radius = 20;
        QColor edge;
        qreal edgeWidth = 1;
        qreal elevation = 0;
    } card;

    struct TextField {
        QColor fill;
        QMargins padding{18, 16, 18, 16};
        qreal radius = 16;
        QColor label;
        QColor hint;
        QColor enabledEdge;
        qreal enabledEdgeWidth = 1;
        QColor focusedEdge;
        qreal focusedEdgeWidth = 1.6;
        QColor errorEdge;
        qreal errorEdgeWidth = 1;
        qreal focusedErrorEdgeWidth = 1.6;
    } textField;

    struct Button {
        qreal minHeight = 0; // 0: no minimum beyond the content
        bool fullWidth = false;
        qreal radius = 18;
        QColor edge; // invalid: no edge
        qreal edgeWidth = 0;
        QFont label;
    };
    Button filledButton;
    Button outlinedButton;
    Button textButton;

    struct Chip {
        QColor selectedFill;
        QColor edge;
        qreal edgeWidth = 1;
        qreal radius = 12;
        bool showCheckmark = false;
        QColor label;
        QFont labelFont;
        QColor selectedLabel;
        QFont selectedLabelFont;
    } chip;

    struct NavigationBar {
        qreal height = 72;
        QColor background;
        qreal elevation = 0;
        QColor indicator;
        qreal indicatorRadius = 14;
        QFont selectedLabelFont;
        QFont labelFont;
        QColor selected;
        QColor unselected;
    } navigationBar;

    struct TabBar {
        QColor indicator;
        qreal indicatorRadius = 12;
        bool divider = false;
        QColor selectedLabel;
        QFont selectedLabelFont;
        QColor label;
        QFont labelFont;
    } tabBar;

    struct Fab {
        QColor background;
        QColor foreground;
        qreal elevation = 2;
        qreal radius = 18;
        int extendedLabelWeight = 700;
    } fab;

    struct SnackBar {
        bool floating = true;
        QColor background;
        QColor text;
        QFont font;
        qreal radius = 14;
    } snackBar;

    struct BottomSheet {
        QColor background;
        qreal topRadius = 28;
        bool dragHandle = true;
    } bottomSheet;

    struct Dialog {
        QColor background;
        qreal radius = 24;
    } dialog;

    struct Divider {
        QColor color;
        qreal thickness = 1;
        qreal space = 1;
    } divider;

    struct ListTile {
        qreal radius = 16;
        QColor icon;
    } listTile;

    // Durations in milliseconds.
    struct Motion {
        int fast = 150;
        int medium = 300;
        int slow = 500;
        int themeChange = 350;
    } motion;

    PageTransition pageTransition = PageTransition::FadeForwards;

    bool isDark() const { return brightness == Brightness::Dark; }
    QColor color(QRgb role) const { return QColor::fromRgba(role); }

    // Every text style, body and display included, is drawn in on-surface.
    QColor textColor() const { return color(scheme.onSurface); }
};

} // namespace vorimo
