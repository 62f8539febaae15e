// The sine and tangent tables.
#include "world/trig.h"

#include <cmath>

int32_t sintab[450];
int32_t *const costab = sintab + 90;
int32_t tantab[900];

// 3600 / 2 pi and pi / 180, both as rounded to single precision; the tables depend on exactly
// these values (the sine angle is accumulated in single precision, which is why entry 47 is one
// more than the true sine would give).
constexpr double FINE_PER_RADIAN = 572.9578247070312;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

void BuildTrigTables()
{
    for (int i = 0; i < 450; i++) {
        double theta = (i + 0.5) / FINE_PER_RADIAN;
        double t = std::tan(theta);
        tantab[i] = static_cast<int32_t>(t * 65536.0);
        tantab[899 - i] = static_cast<int32_t>(65536.0 / t);
    }

    float angle = 0.0f;
    for (int i = 0; i < 90; i++) {
        int32_t v = static_cast<int32_t>(std::sin(static_cast<double>(angle)) * 65536.0);
        sintab[i] = v;
        sintab[180 - i] = v;
        sintab[360 + i] = v;
        sintab[180 + i] = -v;
        sintab[360 - i] = -v;
        angle += RADIANS_PER_DEGREE;
    }
    sintab[90] = 65536;
    sintab[270] = -65536;
}
