// A tiny solid modeller for sprites: capsules, ellipsoids, boxes and cylinders are placed in a
// model space (x right, y up, z towards the viewer, one unit = one sprite pixel, the floor at
// y = 0 under the sprite's centre), turned as a whole, lit from the upper left front and drawn
// into a 64 x 64 canvas through the base palette's ramps, with a dark rim on the silhouette.
#pragma once

#include "art/paint.h"

#include <vector>

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 V3(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return V3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(Vec3 a, Vec3 b) { return V3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 operator*(Vec3 a, float s) { return V3(a.x * s, a.y * s, a.z * s); }
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 a);
// Rotations about the model's own axes, in radians.
Vec3 RotX(Vec3 p, float a);
Vec3 RotY(Vec3 p, float a);
Vec3 RotZ(Vec3 p, float a);

enum ShapeKind { SHAPE_CAPSULE, SHAPE_ELLIPSOID, SHAPE_BOX, SHAPE_CYLINDER };

struct Shape {
    ShapeKind kind = SHAPE_CAPSULE;
    Vec3 a, b;             // capsule/cylinder ends; ellipsoid/box centre in a
    Vec3 size;             // ellipsoid radii; box half sizes along its axes
    Vec3 axis[3];          // box axes (unit vectors)
    float r = 1;           // capsule/cylinder radius
    ArtRamp ramp = RAMP_GREY;
    float light = 0.1f;    // ramp position fully lit ...
    float dark = 0.9f;     // ... and in shadow
    bool glow = false;     // drawn at its light tone whatever the light
    int group = 0;         // inner edges are drawn between different groups
};

struct Scene {
    std::vector<Shape> shapes;
    float yaw = 0;         // turn about the vertical axis (positive turns the front to the left)
    float roll = 0;        // tilt about the viewing axis, around pivot (positive = clockwise)
    float pitch = 0;       // tilt about the x axis, around pivot (positive = top away)
    Vec3 pivot;
    Vec3 offset;           // moves the turned model
    float zoom = 1;        // model units per world unit, applied before offset
    bool perspective = false;
    Vec3 eye;              // eye for the perspective view; the picture plane is z = 0
    bool innerEdges = true;
};

void AddCapsule(Scene *s, Vec3 a, Vec3 b, float r, ArtRamp ramp, int group, float light = 0.1f,
                float dark = 0.9f);
void AddBall(Scene *s, Vec3 c, Vec3 radii, ArtRamp ramp, int group, float light = 0.1f,
             float dark = 0.9f);
// A box whose long axis runs along dir, with up giving its second axis.
void AddBox(Scene *s, Vec3 c, Vec3 dir, Vec3 up, Vec3 half, ArtRamp ramp, int group,
            float light = 0.1f, float dark = 0.9f);
void AddCylinder(Scene *s, Vec3 a, Vec3 b, float r, ArtRamp ramp, int group, float light = 0.1f,
                 float dark = 0.9f);
// Marks the last added shape as glowing.
void Glow(Scene *s);

// Draws the scene into c (64 x 64) over whatever is already solid there.
void RenderScene(const Scene &s, Canvas *c);
