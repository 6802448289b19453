// Registers the compiled-in sounds and pictures.
#include "client/assets.h"

#include <QtGlobal>

void initAssets()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(vindle);
        return true;
    }();
    Q_UNUSED(registered);
}
