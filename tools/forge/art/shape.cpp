// Solid modeller for sprites (see shape.h). Rays run parallel towards -z (or from the
// eye in perspective views) and meet each shape analytically.
#include "art/shape.h"

#include <algorithm>
#include <cmath>

// Casts one ray per pixel into a list of solids and paints the nearest surface through its colour
// ramp. The Add functions only append to a Scene; nothing is drawn until RenderScene runs. There
// each ray is carried into model space by ToModel and DirToModel, so the shapes themselves stay
// unturned, and HitShape picks the solver for the shape's kind. The normal comes back through
// DirToWorld for lighting, and a second pass darkens the edges. The sphere, capsule and cylinder
// solvers count on a ray direction of unit length.
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return V3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
// A vector too short to have a direction becomes +z, so there is no division by zero and the
// result still has unit length.
Vec3 Normalize(Vec3 a) {
    float l = std::sqrt(Dot(a, a));
    return l > 1e-9f ? a * (1.0f / l) : V3(0, 0, 1);
}
Vec3 RotX(Vec3 p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return V3(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
}
Vec3 RotY(Vec3 p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return V3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
}
Vec3 RotZ(Vec3 p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return V3(p.x * c + p.y * s, -p.x * s + p.y * c, p.z);
}

namespace {

Shape Base(ShapeKind k, ArtRamp ramp, int group, float light, float dark) {
    Shape sh;
    sh.kind = k;
    sh.ramp = ramp;
    sh.group = group;
    sh.light = light;
    sh.dark = dark;
    return sh;
}

struct Hit {
    float t;
    Vec3 n;
};

// Solves t * t + 2 * b * t + cc = 0, which fits only a unit d. Just the entry root is returned; it
// is negative when the ray starts inside, and RenderScene drops such hits.
bool HitSphere(Vec3 o, Vec3 d, Vec3 c, float r, Hit *h) {
    Vec3 oc = o - c;
    float b = Dot(oc, d), cc = Dot(oc, oc) - r * r, disc = b * b - cc;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    h->t = t;
    h->n = Normalize(o + d * t - c);
    return true;
}

bool HitCapsule(const Shape &s, Vec3 o, Vec3 d, Hit *h) {
    Vec3 ba = s.b - s.a, oa = o - s.a;
    float baba = Dot(ba, ba), bard = Dot(ba, d), baoa = Dot(ba, oa);
    float a = baba - bard * bard;
    // a shrinks to nothing when the ray runs along the axis, and is zero when both ends coincide.
    // Dividing by it would fail, so those cases go to the two end spheres below.
    if (a > 1e-6f * baba) {
        float b = baba * Dot(d, oa) - baoa * bard;
        float c = baba * Dot(oa, oa) - baoa * baoa - s.r * s.r * baba;
        float disc = b * b - a * c;
        if (disc < 0) return false;
        float t = (-b - std::sqrt(disc)) / a;
        float y = baoa + t * bard;
        if (y > 0 && y < baba) {
            Vec3 p = o + d * t;
            h->t = t;
            h->n = Normalize(p - (s.a + ba * (y / baba)));
            return true;
        }
        return HitSphere(o, d, y <= 0 ? s.a : s.b, s.r, h);
    }
    Hit h1, h2;
    bool k1 = HitSphere(o, d, s.a, s.r, &h1), k2 = HitSphere(o, d, s.b, s.r, &h2);
    if (k1 && (!k2 || h1.t < h2.t)) { *h = h1; return true; }
    if (k2) { *h = h2; return true; }
    return false;
}

bool HitEllipsoid(const Shape &s, Vec3 o, Vec3 d, Hit *h) {
    Vec3 inv = V3(1 / s.size.x, 1 / s.size.y, 1 / s.size.z);
    Vec3 oc = o - s.a;
    // Dividing by the radii turns the ellipsoid into a unit sphere. d2 is left unnormalised so
    // that t still measures distance along the original ray.
    Vec3 o2 = V3(oc.x * inv.x, oc.y * inv.y, oc.z * inv.z), d2 = V3(d.x * inv.x, d.y * inv.y, d.z * inv.z);
    float a = Dot(d2, d2), b = Dot(o2, d2), c = Dot(o2, o2) - 1, disc = b * b - a * c;
    if (disc < 0) return false;
    float t = (-b - std::sqrt(disc)) / a;
    Vec3 p = oc + d * t;
    h->t = t;
    // On a stretched ball the normal is not simply the direction from the centre. Each coordinate
    // is divided by its squared radius: with radii (2, 1, 1), x = 1 counts as 0.25.
    h->n = Normalize(V3(p.x * inv.x * inv.x, p.y * inv.y * inv.y, p.z * inv.z * inv.z));
    return true;
}

bool HitBox(const Shape &s, Vec3 o, Vec3 d, Hit *h) {
    Vec3 oc = o - s.a;
    float tn = -1e30f, tf = 1e30f;
    int axis = 0;
    float sign = 1;
    const float half[3] = {s.size.x, s.size.y, s.size.z};
    for (int i = 0; i < 3; i++) {
        float po = Dot(oc, s.axis[i]), pd = Dot(d, s.axis[i]);
        if (std::fabs(pd) < 1e-9f) {
            if (std::fabs(po) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - po) / pd, t2 = (half[i] - po) / pd;
        float sg = -1;
        // A ray running against the axis enters by the positive face. With half 2, po 10 and pd
        // -1, t1 is 12 and t2 is 8; after the swap the entry is 8 and the normal points along
        // +axis.
        if (t1 > t2) { std::swap(t1, t2); sg = 1; }
        if (t1 > tn) { tn = t1; axis = i; sign = sg; }
        if (t2 < tf) tf = t2;
        if (tn > tf) return false;
    }
    h->t = tn;
    h->n = s.axis[axis] * sign;
    return true;
}

bool HitCylinder(const Shape &s, Vec3 o, Vec3 d, Hit *h) {
    Vec3 ba = s.b - s.a, oc = o - s.a;
    float baba = Dot(ba, ba), bard = Dot(ba, d), baoc = Dot(ba, oc);
    float k2 = baba - bard * bard;
    float k1 = baba * Dot(oc, d) - baoc * bard;
    float k0 = baba * Dot(oc, oc) - baoc * baoc - s.r * s.r * baba;
    if (k2 > 1e-6f * baba) {
        float disc = k1 * k1 - k2 * k0;
        if (disc < 0) return false;
        disc = std::sqrt(disc);
        float t = (-k1 - disc) / k2;
        float y = baoc + t * bard;
        if (y > 0 && y < baba) {
            h->t = t;
            h->n = Normalize((oc + d * t - ba * (y / baba)) * (1 / s.r));
            return true;
        }
        if (std::fabs(bard) < 1e-9f) return false;
        t = ((y < 0 ? 0 : baba) - baoc) / bard;
        // k1 + k2 * t stays within plus or minus disc just when t falls between the side's two
        // roots, which means the cap point lies inside the radius.
        if (std::fabs(k1 + k2 * t) < disc) {
            h->t = t;
            h->n = Normalize(ba * (y < 0 ? -1.0f : 1.0f));
            return true;
        }
        return false;
    }
    // Looking straight down the axis: only the nearer cap shows.
    if (std::fabs(bard) < 1e-9f) return false;
    float tA = -baoc / bard, tB = (baba - baoc) / bard;
    float t = std::min(tA, tB);
    Vec3 p = oc + d * t;
    float y = Dot(p, ba) / baba;
    Vec3 radial = p - ba * y;
    if (Dot(radial, radial) > s.r * s.r) return false;
    h->t = t;
    h->n = Normalize(ba * (t == tA ? -1.0f : 1.0f));
    return true;
}

bool HitShape(const Shape &s, Vec3 o, Vec3 d, Hit *h) {
    switch (s.kind) {
    case SHAPE_CAPSULE: return HitCapsule(s, o, d, h);
    case SHAPE_ELLIPSOID: return HitEllipsoid(s, o, d, h);
    case SHAPE_BOX: return HitBox(s, o, d, h);
    case SHAPE_CYLINDER: return HitCylinder(s, o, d, h);
    }
    return false;
}

// The model is turned by yaw, then pitch and roll about the pivot, then moved by offset.
Vec3 DirToWorld(const Scene &s, Vec3 d) { return RotZ(RotX(RotY(d, s.yaw), -s.pitch), s.roll); }
// Undoes the placing in reverse: offset, zoom, roll, pitch, yaw. The pivot is added back before
// the yaw, so the model yaws about the vertical axis through its origin, not through the pivot.
Vec3 ToModel(const Scene &s, Vec3 p) {
    p = (p - s.offset) * (1 / s.zoom) - s.pivot;
    p = RotZ(p, -s.roll);
    p = RotX(p, s.pitch);
    return RotY(p + s.pivot, -s.yaw);
}
// Directions skip offset, pivot and zoom, so a unit direction keeps its length and hit distances
// come out in model units.
Vec3 DirToModel(const Scene &s, Vec3 d) { return RotY(RotX(RotZ(d, -s.roll), s.pitch), -s.yaw); }

// Capsules and cylinders: a radius about the segment from a to b.
void AddSegment(Scene *s, ShapeKind k, Vec3 a, Vec3 b, float r, ArtRamp ramp, int group, float light, float dark) {
    Shape sh = Base(k, ramp, group, light, dark);
    sh.a = a;
    sh.b = b;
    sh.r = r;
    s->shapes.push_back(sh);
}

}  // namespace

void AddCapsule(Scene *s, Vec3 a, Vec3 b, float r, ArtRamp ramp, int group, float light, float dark) {
    AddSegment(s, SHAPE_CAPSULE, a, b, r, ramp, group, light, dark);
}

void AddBall(Scene *s, Vec3 c, Vec3 radii, ArtRamp ramp, int group, float light, float dark) {
    Shape sh = Base(SHAPE_ELLIPSOID, ramp, group, light, dark);
    sh.a = c;
    sh.size = radii;
    s->shapes.push_back(sh);
}

void AddBox(Scene *s, Vec3 c, Vec3 dir, Vec3 up, Vec3 half, ArtRamp ramp, int group, float light,
            float dark) {
    Shape sh = Base(SHAPE_BOX, ramp, group, light, dark);
    sh.a = c;
    Vec3 w = Normalize(dir);
    Vec3 u = Normalize(Cross(up, w));
    if (Dot(u, u) < 0.5f) u = V3(1, 0, 0);
    // Taking v from w and u makes it square to both, so up may lean towards dir. With dir +z and
    // up +y the three axes come out as x, y and z.
    Vec3 v = Cross(w, u);
    // half is given as (across, up, along).
    sh.axis[0] = u;
    sh.axis[1] = v;
    sh.axis[2] = w;
    sh.size = half;
    s->shapes.push_back(sh);
}

void AddCylinder(Scene *s, Vec3 a, Vec3 b, float r, ArtRamp ramp, int group, float light, float dark) {
    AddSegment(s, SHAPE_CYLINDER, a, b, r, ramp, group, light, dark);
}

void Glow(Scene *s) { s->shapes.back().glow = true; }

void RenderScene(const Scene &s, Canvas *c) {
    const Vec3 light = Normalize(V3(-0.55f, 0.6f, 0.6f));
    const int W = c->w, H = c->h;
    // Depth and group last for this call only, so a second scene drawn on the same canvas covers
    // the first whatever its z.
    std::vector<float> depth(size_t(W) * H, -1e30f);
    std::vector<int> group(size_t(W) * H, -1);
    std::vector<uint8_t> mine(size_t(W) * H, 0);
    // A bounding sphere per shape lets most rays skip the exact test.
    struct Bound {
        Vec3 c;
        float r2;
    };
    std::vector<Bound> bounds;
    for (const Shape &sh : s.shapes) {
        Vec3 c = sh.a;
        float r = 0;
        switch (sh.kind) {
        case SHAPE_CAPSULE:
        case SHAPE_CYLINDER:
            c = (sh.a + sh.b) * 0.5f;
            r = std::sqrt(Dot(sh.b - sh.a, sh.b - sh.a)) * 0.5f + sh.r * 1.42f;
            break;
        case SHAPE_ELLIPSOID: r = std::max(sh.size.x, std::max(sh.size.y, sh.size.z)); break;
        case SHAPE_BOX: r = std::sqrt(Dot(sh.size, sh.size)); break;
        }
        bounds.push_back({c, r * r * 1.01f + 0.01f});
    }
    for (int j = 0; j < H; j++)
        for (int i = 0; i < W; i++) {
            // Rows count downwards while y counts upwards. On a 64 x 64 canvas pixel (0, 0) aims
            // at (-31.5, 63.5), and the floor y = 0 is the bottom edge.
            Vec3 target = V3(i + 0.5f - W / 2.0f, H - (j + 0.5f), 0);
            Vec3 o, d;
            if (s.perspective) {
                o = s.eye;
                d = Normalize(target - s.eye);
            } else {
                o = V3(target.x, target.y, 200);
                d = V3(0, 0, -1);
            }
            Vec3 om = ToModel(s, o), dm = DirToModel(s, d);
            float best = 1e30f;
            const Shape *bestShape = nullptr;
            Vec3 bestN;
            for (size_t k = 0; k < s.shapes.size(); k++) {
                const Shape &sh = s.shapes[k];
                Vec3 oc = om - bounds[k].c;
                float along = Dot(oc, dm);
                // This is the squared distance from the bounding centre to the ray's line, which
                // holds because dm has unit length.
                if (Dot(oc, oc) - along * along > bounds[k].r2) continue;
                Hit h;
                if (HitShape(sh, om, dm, &h) && h.t > 0 && h.t < best) {
                    best = h.t;
                    bestShape = &sh;
                    bestN = h.n;
                }
            }
            if (!bestShape) continue;
            float t = bestShape->light;
            if (!bestShape->glow) {
                Vec3 n = DirToWorld(s, bestN);
                if (Dot(n, d) > 0) n = n * -1.0f;
                float lit = std::max(0.0f, Dot(n, light));
                // shade runs from 0.12 to 1, so shadow stops short of the dark tone: with light
                // 0.1 and dark 0.9 an unlit point gets 0.1 + 0.8 * 0.88 = 0.804.
                float shade = 0.12f + 0.88f * lit;
                t = bestShape->light + (bestShape->dark - bestShape->light) * (1 - shade);
            }
            c->Set(i, j, RampColour(bestShape->ramp, t));
            depth[j * W + i] = -best;
            group[j * W + i] = bestShape->group;
            mine[j * W + i] = 1;
        }
    // Rim: the silhouette and the edges where a nearer part overlaps another go a shade darker.
    std::vector<uint8_t> out = c->px;
    for (int j = 0; j < H; j++)
        for (int i = 0; i < W; i++) {
            if (!mine[j * W + i]) continue;
            int k = j * W + i;
            bool edge = false, inner = false;
            const int nx[4] = {-1, 1, 0, 0}, ny[4] = {0, 0, -1, 1};
            for (int q = 0; q < 4; q++) {
                int x = i + nx[q], y = j + ny[q];
                // The canvas border counts as an edge. A neighbour that was solid before this call
                // does not, so a scene laid over another gets no rim where they overlap.
                if (x < 0 || y < 0 || x >= W || y >= H || !c->solid[y * W + x]) { edge = true; continue; }
                int m = y * W + x;
                // Depth is minus the distance, so a larger value is nearer. The line falls on the
                // farther part, and steps of 0.8 model units or less get none.
                if (s.innerEdges && mine[m] && group[m] != group[k] && depth[m] > depth[k] + 0.8f) inner = true;
            }
            if (edge) out[k] = DarkerColour(DarkerColour(c->px[k]));
            else if (inner) out[k] = DarkerColour(c->px[k]);
        }
    c->px = out;
}
