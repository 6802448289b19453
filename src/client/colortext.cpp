// Colour numbers drawn on screen, interface colours through the palette.
#include "client/colortext.h"

#include <QGuiApplication>
#include <QPalette>

namespace colortext
{

namespace
{

QColor interfaceColour(quint32 colour)
{
    const QPalette p = QGuiApplication::palette();
    switch (colour - InterfaceBase) {
    case 0:  // scroll bar
    case 15: // button face
    case 4:  // menu
    case 11: // inactive border
    case 10: // active border
        return p.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application work space
        return p.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
        return p.color(QPalette::Highlight);
    case 3: // inactive caption
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 5: // window
        return p.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return p.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlight text
    case 19: // inactive caption text
        return p.color(QPalette::HighlightedText);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17: // gray text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::ButtonText);
    case 20: // button highlight
    case 22: // 3D light
        return p.color(QPalette::Light);
    case 23: // info text
        return p.color(QPalette::ToolTipText);
    case 24: // info background
        return p.color(QPalette::ToolTipBase);
    }
    return QColor(Qt::black);
}

} // namespace

QColor toQColor(quint32 colour)
{
    if (colour >= InterfaceBase && colour <= InterfaceLast) return interfaceColour(colour);
    // Anything else draws with its low three bytes, as the rich-text display did.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

quint32 fromQColor(const QColor &colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace colortext
