// Seeding of the random generator.
#include "server/randomsource.h"

#include <QDateTime>

uint32_t RandomSource::timeOfDaySeed()
{
    const QTime t = QDateTime::currentDateTimeUtc().time();
    return uint32_t(((t.hour() * 60 + t.minute()) * 60 + t.second()) * 1000 + t.msec());
}
