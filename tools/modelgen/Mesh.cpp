/*
 * Builds triangle meshes from simple descriptions (a profile spun round an axis, a tube along a
 * path, a bevelled box, a flat outline given depth) and edits them in place. The generators give
 * vertices their normals first and let orient() derive each triangle's winding from them, so a
 * wrong normal also turns a face inside out. Round shapes go through lathe(), flat ones through
 * flat() and extrude(). The editing methods change the mesh itself and return it, so calls chain
 * and their order matters: colours, joints and morphs are computed from the vertices as they stand
 * at that moment.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Vert at(const Vec3& p, const Vec3& n) {
    Vert v;
    v.p = p;
    v.n = n.normalized();
    return v;
}
}  // namespace

Color rgb(float r, float g, float b) { return {r, g, b, 1}; }
// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run past them. Alpha
// is mixed as well.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The other mesh's indices count from its own first vertex, so they shift by the vertex count
// taken before the insert: with 8 vertices here, its index 2 becomes 10. `o` must be a different
// mesh, since both vectors grow while it is read.
Mesh& Mesh::append(const Mesh& o) {
    const auto base = static_cast<uint32_t>(verts.size());
    verts.insert(verts.end(), o.verts.begin(), o.verts.end());
    for (uint32_t i : o.idx) idx.push_back(base + i);
    return *this;
}

// Needs an invertible matrix, so no axis may be scaled to zero. The indices stay as they are: a
// mirroring matrix therefore reverses the winding against the normals, and orient() has to follow
// it.
Mesh& Mesh::transform(const Mat4& m) {
    const Mat4 inv = m.inverseAffine();
    for (Vert& v : verts) {
        v.p = m.point(v.p);
        // Normals by the inverse transpose: the rows of the inverse.
        const Vec3 n = v.n;
        v.n = Vec3{inv.m[0] * n.x + inv.m[1] * n.y + inv.m[2] * n.z, inv.m[4] * n.x + inv.m[5] * n.y + inv.m[6] * n.z,
                   inv.m[8] * n.x + inv.m[9] * n.y + inv.m[10] * n.z}
                  .normalized();
        v.morph = m.vector(v.morph);
    }
    return *this;
}

Mesh& Mesh::paint(const Color& c) {
    for (Vert& v : verts) v.c = c;
    return *this;
}

// `f` sees the vertex where it is now, so a pattern based on position comes out differently before
// and after a move.
Mesh& Mesh::paint(const std::function<Color(const Vert&)>& f) {
    for (Vert& v : verts) v.c = f(v);
    return *this;
}

// Gives the full weight to one joint and overwrites earlier bindings, so parts with different
// joints are bound before they are appended together.
Mesh& Mesh::bind(int joint) {
    for (Vert& v : verts) {
        v.j = {joint, 0, 0, 0};
        v.w = {1, 0, 0, 0};
    }
    return *this;
}

// `f` gets the vertex itself and may change more than its joints and weights.
Mesh& Mesh::bind(const std::function<void(Vert&)>& f) {
    for (Vert& v : verts) f(v);
    return *this;
}

Mesh& Mesh::morph(const std::function<Vec3(const Vert&)>& f) {
    for (Vert& v : verts) v.morph = f(v);
    return *this;
}

// Judges each triangle by its centroid and keeps or drops it whole, so a cut follows triangle
// edges, not the exact limit of the test. Vertices that lose their triangles stay in `verts`,
// which keeps the remaining indices valid.
Mesh& Mesh::keep(const std::function<bool(const Vec3&)>& test) {
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3 c = (verts[idx[i]].p + verts[idx[i + 1]].p + verts[idx[i + 2]].p) / 3.0f;
        if (test(c)) kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
    }
    idx = std::move(kept);
    return *this;
}

// Makes winding agree with the vertex normals, which must be set beforehand. For corners (0,0,0),
// (1,0,0), (0,0,1) the cross product is (0,-1,0); with normals up the dot product is negative and
// the order stays, with normals down two corners swap.
Mesh& Mesh::orient() {
    std::vector<uint32_t> out;
    out.reserve(idx.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        const Vec3 face = Vec3::cross(verts[b].p - verts[a].p, verts[c].p - verts[a].p);
        // The cross product's length is twice the area, so this drops triangles smaller than about
        // 5e-9 square units.
        if (face.sqrLength() < 1e-16f) continue;  // no area: a pole's sliver
        // Left-handed space: seen counter-clockwise from outside, the cross product points in.
        if (Vec3::dot(face, verts[a].n + verts[b].n + verts[c].n) > 0) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
    idx = std::move(out);
    return *this;
}

// Spins a profile of (radius, height) points round the Y axis. The profile must run so that its
// outside lies to the right, bottom to top for a solid, or the normals point inward.
Mesh lathe(const std::vector<Vec2>& profile, int segments) {
    Mesh m;
    std::vector<std::vector<uint32_t>> rings;
    const size_t n = profile.size();
    for (size_t i = 0; i < n; ++i) {
        // The profile's outward normal from its neighbours.
        const Vec2 a = profile[i == 0 ? 0 : i - 1], b = profile[std::min(i + 1, n - 1)];
        // A wall going straight up has dr = 0 and dy > 0, giving a normal straight out; a floor
        // running outward has dy = 0 and dr > 0, giving one straight down. Corners blend both
        // sides; listing a point twice gives each side its own normal and so a hard edge.
        const float dr = b.x - a.x, dy = b.y - a.y;
        const Vec2 nrm{dy, -dr};
        const float r = profile[i].x, y = profile[i].y;
        std::vector<uint32_t> ring;
        // A point on the axis becomes one shared vertex instead of a ring of coinciding ones. It
        // faces down if it opens the profile and up otherwise.
        if (r < 1e-5f) {
            ring.push_back(m.add(at({0, y, 0}, {0, i == 0 ? -1.0f : 1.0f, 0})));
        } else {
            // The ring has no repeated vertex at its seam: with 24 segments `v` ends at 23/24 and
            // the last quad joins back to 0.
            for (int s = 0; s < segments; ++s) {
                const float ang = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const float cx = std::cos(ang), sz = std::sin(ang);
                Vert v = at({r * cx, y, r * sz}, {nrm.x * cx, nrm.y, nrm.x * sz});
                v.v = static_cast<float>(s) / static_cast<float>(segments);
                v.u = static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1));
                ring.push_back(m.add(v));
            }
        }
        rings.push_back(std::move(ring));
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const auto &lo = rings[i], &hi = rings[i + 1];
        for (int s = 0; s < segments; ++s) {
            const auto s1 = static_cast<size_t>((s + 1) % segments), s0 = static_cast<size_t>(s);
            // Two axis points in a row have no surface between them.
            if (lo.size() == 1 && hi.size() == 1) continue;
            if (lo.size() == 1)
                m.tri(lo[0], hi[s1], hi[s0]);
            else if (hi.size() == 1)
                m.tri(lo[s0], lo[s1], hi[0]);
            else
                m.quad(lo[s0], lo[s1], hi[s1], hi[s0]);
        }
    }
    m.orient();
    return m;
}

Mesh ellipsoid(const Vec3& r, int segments, int rings) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Runs from the bottom pole to the top, the direction lathe() needs. The cosine at the
        // poles is only nearly zero in floats, which lathe()'s radius threshold absorbs.
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({std::cos(a), std::sin(a)});
    }
    Mesh m = lathe(profile, segments);
    for (Vert& v : m.verts) {
        // The unit sphere stretched: positions scale, normals by the inverse.
        v.p = Vec3::scale(v.p, r);
        // With radii (2, 1, 1) a normal of (0.71, 0.71, 0) becomes (0.45, 0.89, 0), leaning away
        // from the long axis. No radius may be zero.
        v.n = Vec3{v.n.x / r.x, v.n.y / r.y, v.n.z / r.z}.normalized();
    }
    return m.orient();
}

// Builds the shape standing on the origin along +Y, then turns it and moves it to `a`. The round
// ends reach beyond `a` and `b` by their radii: from y = -0.5 to 0.22 with radius 0.035 it spans
// -0.535 to 0.255.
Mesh capsule(const Vec3& a, const Vec3& b, float ra, float rb, int segments) {
    const Vec3 d = b - a;
    const float len = d.length();
    std::vector<Vec2> profile;
    constexpr int kCap = 3;
    for (int i = 0; i <= kCap; ++i) {
        const float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / kCap;
        profile.push_back({ra * std::cos(t), ra * std::sin(t)});
    }
    // This half starts at its equator at height `len`, so the strip from the previous point forms
    // the side wall, tapered when the radii differ.
    for (int i = 0; i <= kCap; ++i) {
        const float t = kPi / 2 * static_cast<float>(i) / kCap;
        profile.push_back({rb * std::cos(t), len + rb * std::sin(t)});
    }
    Mesh m = lathe(profile, segments);
    // The up hint must not run parallel to the direction, so a nearly vertical capsule uses Z. A
    // capsule of no length skips the division and keeps the default rotation.
    const Quat turn = len > 1e-6f
                          ? Quat::lookRotation(d / len, std::fabs(d.y) < 0.99f * len ? Vec3{0, 1, 0} : Vec3{0, 0, 1})
                          : Quat{};
    // lookRotation points +Z along d; the lathe stands along +Y: turn it onto +Z first.
    const Quat yToZ = Quat::axisAngle({1, 0, 0}, 90);
    m.transform(Mat4::trs(a, turn * yToZ, {1, 1, 1}));
    return m.orient();
}

// A tube through `points` with a radius at each and domed ends that reach one radius beyond the
// path. `u` runs from 0 to 1 along it and `v` round it.
Mesh sweep(const std::vector<Vec3>& points, const std::vector<float>& radii, int sides, int capRings) {
    Mesh m;
    const size_t n = points.size();
    // A path without two points, or with a different number of radii, gives an empty mesh.
    if (n < 2 || radii.size() != n) return m;
    // Lengths along the path, for u.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (points[i] - points[i - 1]).length();
    // Keeps the division for `u` defined when the points all coincide.
    const float total = std::max(along.back(), 1e-6f);
    // Frames carried along the path (parallel transport), starting from up.
    std::vector<Vec3> tangent(n), normal(n), binormal(n);
    // Inner points take the direction between their two neighbours, so those must not coincide.
    for (size_t i = 0; i < n; ++i)
        tangent[i] = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).normalized();
    Vec3 up{0, 1, 0};
    // An up vector almost along the tangent would leave next to nothing once that part is removed
    // below.
    if (std::fabs(Vec3::dot(up, tangent[0])) > 0.99f) up = {1, 0, 0};
    normal[0] = (up - tangent[0] * Vec3::dot(up, tangent[0])).normalized();
    for (size_t i = 1; i < n; ++i) {
        // Removing only the part along the new tangent carries the frame on with little twist, so
        // vertex `s` of one ring faces vertex `s` of the next. Starting afresh from up at each
        // point could flip the frame where the path turns vertical.
        const Vec3 p = normal[i - 1] - tangent[i] * Vec3::dot(normal[i - 1], tangent[i]);
        normal[i] = p.sqrLength() > 1e-10f ? p.normalized() : normal[i - 1];
    }
    for (size_t i = 0; i < n; ++i) binormal[i] = Vec3::cross(tangent[i], normal[i]);

    // `slope` leans the normals along the path: 0 for a straight tube, positive where it narrows
    // ahead.
    auto ring = [&](const Vec3& c, const Vec3& nrm, const Vec3& bin, const Vec3& t, float r, float slope, float u) {
        std::vector<uint32_t> out;
        for (int s = 0; s < sides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vec3 dir = nrm * std::cos(a) + bin * std::sin(a);
            Vert v = at(c + dir * r, dir + t * slope);
            v.u = u;
            v.v = static_cast<float>(s) / static_cast<float>(sides);
            out.push_back(m.add(v));
        }
        return out;
    };
    std::vector<std::vector<uint32_t>> rings;
    // Start cap, from its pole to the first ring.
    {
        const float r = radii[0];
        Vert pole = at(points[0] - tangent[0] * r, -tangent[0]);
        pole.u = 0;
        rings.push_back({m.add(pole)});
        // Goes from near the pole towards the first body ring. With capRings = 3 the angles are 60
        // and 30 degrees and the radii 0.5r and 0.87r. The pole and the body ring themselves are
        // added separately, so the tangent never meets 90 degrees.
        for (int k = capRings - 1; k >= 1; --k) {
            const float phi = kPi / 2 * static_cast<float>(k) / static_cast<float>(capRings);
            rings.push_back(ring(points[0] - tangent[0] * (r * std::sin(phi)), normal[0], binormal[0], tangent[0],
                                 r * std::cos(phi), -std::tan(phi), 0));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Radii falling from 0.3 to 0.2 over a distance of 0.5 give a slope of 0.2. The last point
        // gets 0, where the end cap's own slope begins.
        const float slope =
            i + 1 < n ? (radii[i] - radii[i + 1]) / std::max((points[i + 1] - points[i]).length(), 1e-6f) : 0.0f;
        rings.push_back(ring(points[i], normal[i], binormal[i], tangent[i], radii[i], slope, along[i] / total));
    }
    {
        const float r = radii[n - 1];
        for (int k = 1; k < capRings; ++k) {
            const float phi = kPi / 2 * static_cast<float>(k) / static_cast<float>(capRings);
            rings.push_back(ring(points[n - 1] + tangent[n - 1] * (r * std::sin(phi)), normal[n - 1], binormal[n - 1],
                                 tangent[n - 1], r * std::cos(phi), std::tan(phi), 1));
        }
        Vert pole = at(points[n - 1] + tangent[n - 1] * r, tangent[n - 1]);
        pole.u = 1;
        rings.push_back({m.add(pole)});
    }
    // Single-vertex rings stand only at the two ends with at least two body rings between them, so
    // two poles are never neighbours here.
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const auto &lo = rings[i], &hi = rings[i + 1];
        for (int s = 0; s < sides; ++s) {
            const auto s0 = static_cast<size_t>(s), s1 = static_cast<size_t>((s + 1) % sides);
            if (lo.size() == 1)
                m.tri(lo[0], hi[s0], hi[s1]);
            else if (hi.size() == 1)
                m.tri(lo[s0], lo[s1], hi[0]);
            else
                m.quad(lo[s0], lo[s1], hi[s1], hi[s0]);
        }
    }
    return m.orient();
}

// Each of the six faces is a grid pushed onto the rounded surface. `steps` must be at least 1, or
// the grids stop at the flat part and leave the edges open.
Mesh roundedBox(const Vec3& size, float radius, int steps) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    // A radius larger than half the thinnest side would turn the inner box inside out: 0.05 on a
    // box 0.06 thick becomes 0.03.
    const float r = std::min({radius, h.x, h.y, h.z});
    // Samples along an axis: the flat part's ends and the bevel's steps spaced by angle.
    auto samples = [&](float half) {
        std::vector<float> s;
        for (int k = steps; k >= 1; --k)
            s.push_back(-(half - r) - r * std::sin(kPi / 2 * static_cast<float>(k) / steps));
        s.push_back(-(half - r));
        // With no flat part its two ends are the same sample, so only one is kept.
        if (half - r > 1e-5f) s.push_back(half - r);
        for (int k = 1; k <= steps; ++k)
            s.push_back((half - r) + r * std::sin(kPi / 2 * static_cast<float>(k) / steps));
        return s;
    };
    const float hs[3] = {h.x, h.y, h.z};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float> us = samples(hs[ua]), vs = samples(hs[va]);
            std::vector<uint32_t> grid;
            for (float vv : vs)
                for (float uu : us) {
                    float p[3];
                    p[axis] = static_cast<float>(sign) * hs[axis];
                    p[ua] = uu;
                    p[va] = vv;
                    float inner[3], dir[3];
                    for (int k = 0; k < 3; ++k) {
                        // The nearest point of the box shrunk by `r`; the surface lies `r` away
                        // from it. Over the flat part the direction is the face's own, and at an
                        // edge it is 45 degrees, where the neighbouring face's grid arrives at the
                        // same positions.
                        inner[k] = std::clamp(p[k], -(hs[k] - r), hs[k] - r);
                        dir[k] = p[k] - inner[k];
                    }
                    Vec3 d{dir[0], dir[1], dir[2]};
                    Vec3 nrm = d.sqrLength() > 1e-12f ? d.normalized() : Vec3{};
                    // Only a radius of practically zero gets here: the point has no direction from
                    // the inner box, so it takes the face's, which yields a sharp box.
                    if (nrm.sqrLength() == 0) {
                        float f[3] = {0, 0, 0};
                        f[axis] = static_cast<float>(sign);
                        nrm = {f[0], f[1], f[2]};
                    }
                    const Vec3 pos = Vec3{inner[0], inner[1], inner[2]} + nrm * r;
                    grid.push_back(m.add(at(pos, nrm)));
                }
            const size_t nu = us.size();
            for (size_t j = 0; j + 1 < vs.size(); ++j)
                for (size_t i = 0; i + 1 < nu; ++i)
                    m.quad(grid[j * nu + i], grid[j * nu + i + 1], grid[(j + 1) * nu + i + 1], grid[(j + 1) * nu + i]);
        }
    return m.orient();
}

// A flat ring at y = 0 facing up, or a full disc when `inner` is zero or less. Only the full disc
// uses `centre`.
Mesh disc(float outer, float inner, int segments) {
    Mesh m;
    std::vector<uint32_t> out, in;
    const uint32_t centre = inner <= 0 ? m.add(at({0, 0, 0}, {0, 1, 0})) : 0;
    for (int s = 0; s < segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        out.push_back(m.add(at({outer * std::cos(a), 0, outer * std::sin(a)}, {0, 1, 0})));
        if (inner > 0) in.push_back(m.add(at({inner * std::cos(a), 0, inner * std::sin(a)}, {0, 1, 0})));
    }
    for (int s = 0; s < segments; ++s) {
        const auto s0 = static_cast<size_t>(s), s1 = static_cast<size_t>((s + 1) % segments);
        if (inner <= 0)
            m.tri(centre, out[s0], out[s1]);
        else
            m.quad(in[s0], out[s0], out[s1], in[s1]);
    }
    return m.orient();
}

// Fans triangles from the average of the corners, so that point must see every corner, and the
// outline must not be empty. The outline may run either way and closes itself, so its first point
// is not repeated.
Mesh flat(const std::vector<Vec2>& outline) {
    Mesh m;
    Vec2 c{};
    for (const Vec2& p : outline) c.x += p.x, c.y += p.y;
    c.x /= static_cast<float>(outline.size());
    c.y /= static_cast<float>(outline.size());
    const uint32_t centre = m.add(at({c.x, 0, c.y}, {0, 1, 0}));
    std::vector<uint32_t> ring;
    for (const Vec2& p : outline) ring.push_back(m.add(at({p.x, 0, p.y}, {0, 1, 0})));
    for (size_t i = 0; i < ring.size(); ++i) m.tri(centre, ring[i], ring[(i + 1) % ring.size()]);
    return m.orient();
}

Mesh extrude(const std::vector<Vec2>& outline, float depth, const Color& face, const Color& side) {
    Mesh front = flat(outline);
    // flat() lies in XZ facing up: stand it up facing +Z.
    front.transform(Mat4::trs({0, 0, depth / 2}, Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1}));
    // The outline's (x, z) became (x, -y) after the turn: flip y back.
    front.transform(Mat4::trs({}, {}, {1, -1, 1}));
    front.paint(face);
    // Copied after painting, so the back has the front's colour; mirroring z also turns its
    // normals round.
    Mesh back = front;
    back.transform(Mat4::trs({}, {}, {1, 1, -1}));
    // The mirrors above changed positions and normals but not the index order, so both faces are
    // oriented again.
    Mesh m = front.orient();
    m.append(back.orient());
    Mesh rim;
    for (size_t i = 0; i < outline.size(); ++i) {
        // Each edge gets four vertices of its own with one flat normal, which keeps the corners
        // crisp and the side colour off the faces.
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec3 n = Vec3{b.y - a.y, -(b.x - a.x), 0}.normalized();
        Vert v;
        v.n = n;
        v.c = side;
        v.p = {a.x, a.y, depth / 2};
        const uint32_t i0 = rim.add(v);
        v.p = {b.x, b.y, depth / 2};
        const uint32_t i1 = rim.add(v);
        v.p = {b.x, b.y, -depth / 2};
        const uint32_t i2 = rim.add(v);
        v.p = {a.x, a.y, -depth / 2};
        const uint32_t i3 = rim.add(v);
        rim.quad(i0, i1, i2, i3);
    }
    // The rim's normals point out whichever way the outline runs: orient by the centre.
    Vec2 c{};
    for (const Vec2& p : outline)
        c.x += p.x / static_cast<float>(outline.size()), c.y += p.y / static_cast<float>(outline.size());
    // The normal is perpendicular to its edge, so all four vertices of a quad get the same answer
    // and flip together. The centre must lie on the inner side of every edge. This has to come
    // before orient(), which trusts the normals.
    for (Vert& v : rim.verts)
        if (Vec3::dot(v.n, Vec3{v.p.x - c.x, v.p.y - c.y, 0}) < 0) v.n = -v.n;
    m.append(rim.orient());
    return m;
}

// Ten points 36 degrees apart, starting with a tip at 90 degrees and alternating tips and notches.
// Once laid down it is `height` thick, half above y = 0 and half below.
Mesh star(float outer, float inner, float height, const Color& c) {
    std::vector<Vec2> outline;
    for (int k = 0; k < 10; ++k) {
        const float a = kPi / 2 + kPi * static_cast<float>(k) / 5.0f;
        const float r = k % 2 ? inner : outer;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Mesh m = extrude(outline, height, c, mix(c, rgb(0.6f, 0.4f, 0.0f), 0.3f));
    // Lie it down: its front (+Z) up.
    return std::move(m.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, -90), {1, 1, 1})));
}

}  // namespace modelgen
