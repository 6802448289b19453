// The program's widget style: the platform's own, with the menu bar's overflow arrow drawn in code.
#pragma once

#include <QProxyStyle>

class VindleStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
