/*
 * Turns a brightness into a complete look for the application. build starts from schemeFor, which
 * lays the brand's colours over a seed scheme, and derives the components' colours and fonts;
 * palette and styleSheet then translate the finished theme into Qt's terms. apply joins the steps:
 * it stores the theme as the active one, sets font, palette and sheet, and emits the change signal
 * last. The active theme is one process-wide object, which ink and active read, so a view gets new
 * colours only when it reads them again.
 */
#include "ui/theme/AppTheme.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/SeedScheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace vorimo {
namespace {

// Roles not assigned here, such as onSurface, outline and inverseSurface, keep the seed scheme's
// value, so a change to the seed still reaches the palette and the sheet through them.
ColorScheme schemeFor(Brightness brightness) {
    const bool dark = brightness == Brightness::Dark;
    ColorScheme s = dark ? seed_scheme::dark : seed_scheme::light;
    s.primary = dark ? 0xFF4FD1C5 : 0xFFD9740A;
    s.onPrimary = dark ? 0xFF052F5F : 0xFFFFFFFF;
    s.secondary = dark ? 0xFF9DB4E8 : 0xFFF08A0C;
    s.tertiary = 0xFFF1A208;
    s.error = dark ? 0xFFFF8A80 : 0xFFD64545;
    s.surface = dark ? 0xFF1C140C : 0xFFFFFFFF;
    s.surfaceContainerLowest = dark ? 0xFF120C06 : 0xFFFAFCFD;
    s.surfaceContainerLow = dark ? 0xFF1C140C : 0xFFFBF7F2;
    s.surfaceContainer = dark ? 0xFF261B10 : 0xFFEDF3F6;
    s.surfaceContainerHigh = dark ? 0xFF1A3346 : 0xFFE5EDF2;
    s.outlineVariant = dark ? 0xFF223B4D : 0xFFDDE6EC;
    return s;
}

// fromRgba keeps the alpha byte; QColor's constructor from a QRgb would drop it and make the
// colour opaque.
QColor rgba(QRgb value) {
    return QColor::fromRgba(value);
}

// "rgba(r, g, b, a)" for a style sheet.
QString css(const QColor& c) {
    // The alpha goes out as an integer from 0 to 255, a form Qt style sheets read: an opacity of
    // 0.38 is written as 97.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Built on the first call, so active() has a light theme to give before apply has run. Later calls
// return the same object, which apply overwrites in place.
Theme* activeTheme() {
    static Theme theme = AppTheme::light();
    return &theme;
}

} // namespace

Theme AppTheme::build(Brightness brightness) {
    const bool dark = brightness == Brightness::Dark;
    Theme t;
    t.brightness = brightness;
    t.scheme = schemeFor(brightness);
    const ColorScheme& s = t.scheme;
    const QColor primary = rgba(s.primary);
    const QColor onSurface = rgba(s.onSurface);
    const QColor onSurfaceVariant = rgba(s.onSurfaceVariant);
    const QColor outlineVariant = rgba(s.outlineVariant);
    const QColor white = rgba(0xFFFFFFFF);

    t.pageBackground = rgba(dark ? 0xFF120C06 : 0xFFF3F7F9);
    t.indigoInk = rgba(dark ? 0xFF9DB4E8 : AppColors::indigo);

    t.appBar.background = Qt::transparent;
    t.appBar.foreground = onSurface;
    t.appBar.titleFont = TypeScale::font(TextStyle::TitleLarge, 700);
    t.appBar.lightStatusIcons = dark;

    t.card.color = rgba(dark ? 0xFF261B10 : 0xFFFFFFFF);
    t.card.edge = withOpacity(outlineVariant, dark ? 0.6 : 0.8);

    t.textField.fill = rgba(dark ? 0xFF261B10 : 0xFFEFF4F7);
    t.textField.label = onSurfaceVariant;
    t.textField.hint = withOpacity(onSurfaceVariant, 0.7);
    t.textField.enabledEdge = withOpacity(outlineVariant, 0.6);
    t.textField.focusedEdge = primary;
    t.textField.errorEdge = rgba(s.error);

    // These are filled by position, so the values must follow the order of the struct's members.
    // The outlined button passes outlineVariant with a 1, where the other two pass an invalid
    // QColor with a 0.
    t.filledButton = {56, true, 18, QColor(), 0, TypeScale::font(16, 700)};
    t.outlinedButton = {54, true, 18, outlineVariant, 1, TypeScale::font(15, 600)};
    t.textButton = {0, false, 18, QColor(), 0, TypeScale::font(TextStyle::LabelLarge, 600)};

    // A thin wash of primary rather than a solid colour. styleSheet takes it too, for the selected
    // rows of combo boxes and menus, so a change here shows there.
    t.chip.selectedFill = withOpacity(primary, dark ? 0.28 : 0.12);
    t.chip.edge = outlineVariant;
    t.chip.label = onSurface;
    t.chip.labelFont = TypeScale::font(13, 600);
    t.chip.selectedLabel = primary;
    t.chip.selectedLabelFont = TypeScale::font(13, 700);

    t.navigationBar.background = rgba(dark ? 0xFF1C140C : 0xFFFFFFFF);
    t.navigationBar.indicator = withOpacity(primary, dark ? 0.25 : 0.12);
    t.navigationBar.selectedLabelFont = TypeScale::font(12, 700);
    t.navigationBar.labelFont = TypeScale::font(12, 500);
    t.navigationBar.selected = primary;
    t.navigationBar.unselected = onSurfaceVariant;

    t.tabBar.indicator = primary;
    t.tabBar.selectedLabel = rgba(s.onPrimary);
    t.tabBar.selectedLabelFont = TypeScale::font(14, 700);
    t.tabBar.label = onSurfaceVariant;
    t.tabBar.labelFont = TypeScale::font(14, 600);

    t.fab.background = primary;
    t.fab.foreground = rgba(s.onPrimary);

    // The ground is dark in both themes, which is why the text can be white in both.
    t.snackBar.background = rgba(dark ? 0xFF1C3547 : 0xFF1F160D);
    t.snackBar.text = white;
    t.snackBar.font = TypeScale::font(TextStyle::BodyMedium, 500);

    t.bottomSheet.background = rgba(dark ? 0xFF1C140C : 0xFFFFFFFF);
    t.dialog.background = rgba(dark ? 0xFF1C140C : 0xFFFFFFFF);
    t.divider.color = outlineVariant;
    t.listTile.icon = onSurfaceVariant;
    return t;
}

// The match is on the exact 32-bit value, alpha included, so indigo at a lower opacity comes back
// unchanged. In the light theme indigoInk is indigo itself and the swap makes no difference; in
// dark it gives 0xFF9DB4E8.
QColor AppTheme::ink(const QColor& named) {
    if (named.rgba() == AppColors::indigo)
        return active().indigoInk;
    return named;
}

Brightness AppTheme::resolve(ThemeMode mode, bool systemPrefersDark) {
    switch (mode) {
    case ThemeMode::Light:
        return Brightness::Light;
    case ThemeMode::Dark:
        return Brightness::Dark;
    case ThemeMode::System:
        break;
    }
    return systemPrefersDark ? Brightness::Dark : Brightness::Light;
}

void AppTheme::prepareApplication() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QPalette AppTheme::palette(const Theme& t) {
    const ColorScheme& s = t.scheme;
    const QColor onSurface = rgba(s.onSurface);
    QPalette p;
    // Active and Inactive get the same colour, so a window looks no different when it loses the
    // focus.
    const auto both = [&p](QPalette::ColorRole role, const QColor& color) {
        p.setColor(QPalette::Active, role, color);
        p.setColor(QPalette::Inactive, role, color);
    };
    both(QPalette::Window, t.pageBackground);
    both(QPalette::WindowText, onSurface);
    both(QPalette::Base, t.card.color);
    both(QPalette::AlternateBase, rgba(s.surfaceContainerLow));
    both(QPalette::Text, onSurface);
    both(QPalette::PlaceholderText, t.textField.hint);
    both(QPalette::Button, rgba(s.surfaceContainer));
    both(QPalette::ButtonText, onSurface);
    both(QPalette::BrightText, rgba(s.error));
    both(QPalette::Highlight, rgba(s.primary));
    both(QPalette::HighlightedText, rgba(s.onPrimary));
    both(QPalette::Link, rgba(s.primary));
    both(QPalette::LinkVisited, rgba(s.primary));
    both(QPalette::ToolTipBase, rgba(s.inverseSurface));
    both(QPalette::ToolTipText, rgba(s.onInverseSurface));
    both(QPalette::Light, rgba(s.surfaceBright));
    both(QPalette::Midlight, rgba(s.outlineVariant));
    both(QPalette::Mid, rgba(s.outline));
    both(QPalette::Dark, rgba(s.outline));
    both(QPalette::Shadow, rgba(s.shadow));
    // Disabled content is on-surface at 38 %, its containers at 12 %, as Material draws them.
    const QColor disabledText = withOpacity(onSurface, 0.38);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::PlaceholderText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // both() does not cover the Disabled group, so these roles are copied from Active; grounds and
    // edges then keep their colour when a widget is disabled.
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase, QPalette::Light,
          QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::Link})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    // Button and Highlight stay out of the copy above, since as containers they get the faint
    // on-surface fill instead.
    p.setColor(QPalette::Disabled, QPalette::Button, withOpacity(onSurface, 0.12));
    p.setColor(QPalette::Disabled, QPalette::Highlight, withOpacity(onSurface, 0.12));
    return p;
}

// Writes each group of rules with numbered place markers and fills them with colours of the theme.
// A marker may appear more than once: one argument then serves every place that bears its number.
// Of two rules with equal specificity the later wins, so the order of the pieces counts.
QString AppTheme::styleSheet(const Theme& t) {
    const ColorScheme& s = t.scheme;
    const QString primary = css(rgba(s.primary));
    const QString onPrimary = css(rgba(s.onPrimary));
    const QString onSurface = css(rgba(s.onSurface));
    const QString error = css(rgba(s.error));
    const QString outlineVariant = css(rgba(s.outlineVariant));
    const QString disabled = css(withOpacity(rgba(s.onSurface), 0.38));
    const QString disabledFill = css(withOpacity(rgba(s.onSurface), 0.12));
    QString sheet;
    // Plain Qt editors take the filled field look of the kit's TextField.
    sheet += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, "
                            "QDateEdit, QTimeEdit, QDateTimeEdit {"
                            " background: %1; color: %2; border: 1px solid %3; border-radius: 16px;"
                            " padding: 8px 14px; selection-background-color: %4; selection-color: %5; }\n")
                 .arg(css(t.textField.fill), onSurface, css(t.textField.enabledEdge), primary, onPrimary);
    sheet += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,"
                            " QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus,"
                            " QDateTimeEdit:focus { border: 2px solid %1; }\n")
                 .arg(primary);
    // The second rule is needed because the first is as specific as QLineEdit:focus and comes
    // after it: alone it would hold a focused field in error at 1px. Qt does not look at the
    // property again when it changes, so a widget must be polished anew after error is set.
    sheet += QStringLiteral("QLineEdit[error=\"true\"] { border: 1px solid %1; }\n"
                            "QLineEdit[error=\"true\"]:focus { border: 2px solid %1; }\n")
                 .arg(error);
    // Only the border's colour goes, not its width, so the text does not shift when a field is
    // disabled.
    sheet +=
        QStringLiteral("QLineEdit:disabled, QComboBox:disabled, QPlainTextEdit:disabled, QTextEdit:disabled"
                       " { color: %1; border-color: transparent; }\n")
            .arg(disabled);
    // The kit's own editor sits inside a painted field: no box of its own.
    sheet += QStringLiteral("QLineEdit#vorimoFieldEditor, QLineEdit#vorimoFieldEditor:focus"
                            " { background: transparent; border: none; border-radius: 0; padding: 0;"
                            " selection-background-color: %1; selection-color: %2; }\n")
                 .arg(primary, onPrimary);
    sheet += QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                            " selection-background-color: %4; selection-color: %2; outline: 0; }\n")
                 .arg(css(t.dialog.background), onSurface, outlineVariant, css(t.chip.selectedFill));
    // Hover moves the fill 8 % of the way from primary to onPrimary. In the light theme 217, 116,
    // 10 heads for white and becomes 220, 127, 30.
    sheet += QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                            " padding: 10px 20px; }\n"
                            "QPushButton:hover { background: %3; }\n"
                            "QPushButton:disabled { background: %4; color: %5; }\n")
                 .arg(primary, onPrimary, css(blend(rgba(s.primary), rgba(s.onPrimary), 0.08)), disabledFill,
                      disabled);
    sheet += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: 8px;"
                            " padding: 6px 10px; }\n")
                 .arg(css(rgba(s.inverseSurface)), css(rgba(s.onInverseSurface)));
    sheet += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                            " padding: 6px; }\n"
                            "QMenu::item { padding: 8px 18px; border-radius: 8px; }\n"
                            "QMenu::item:selected { background: %4; }\n"
                            "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }\n")
                 .arg(css(t.dialog.background), onSurface, outlineVariant, css(t.chip.selectedFill));
    sheet += QStringLiteral("QDialog { background: %1; }\n").arg(css(t.dialog.background));
    // The minimum of 32px keeps the handle big enough to grab in very long content. The zero-sized
    // lines remove the arrow buttons at the ends.
    sheet += QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
                            "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
                            "QScrollBar::handle { background: %1; border-radius: 3px; min-height: 32px;"
                            " min-width: 32px; }\n"
                            "QScrollBar::handle:hover { background: %2; }\n"
                            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
                            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
                 .arg(css(withOpacity(rgba(s.onSurface), 0.22)), css(withOpacity(rgba(s.onSurface), 0.4)));
    sheet += QStringLiteral("QScrollArea { background: transparent; border: none; }\n");
    // The pill tabs' side-scrolling strip shows the track behind it.
    sheet +=
        QStringLiteral("QScrollArea#vorimoPillTabsScroll > QWidget > QWidget { background: transparent; }\n");
    // The account pages' column lies over their gradient. Here rather than in a sheet of the
    // page's own: a widget's own sheet restyles all it holds each time the page is moved into
    // the router's view.
    sheet +=
        QStringLiteral("QScrollArea#gradientPageScroll > QWidget > QWidget { background: transparent; }\n");
    return sheet;
}

// The theme is stored before Qt is told anything, because setting the palette and the sheet makes
// widgets restyle, and code that runs then may read active(). Calling this again is cheap for the
// fonts: Fonts::load does its work once and then returns the first result.
void AppTheme::apply(QApplication& app, const Theme& theme) {
    Fonts::load();
    *activeTheme() = theme;
    // Under a style sheet style() answers the sheet's own style, so the base is set once.
    static bool fusionSet = false;
    if (!fusionSet) {
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        fusionSet = true;
    }
    app.setFont(TypeScale::font(TextStyle::BodyMedium));
    app.setPalette(palette(theme));
    app.setStyleSheet(styleSheet(theme));
    // Last, so that a listener finds active(), the font, the palette and the sheet all changed.
    emit ThemeSignals::instance().changed();
}

// The reference is to the shared object: one that is kept shows the next applied theme, while a
// copy stays as it was.
const Theme& AppTheme::active() {
    return *activeTheme();
}

} // namespace vorimo
