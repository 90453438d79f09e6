/*
 * Renders an SVG document onto a canvas with librsvg and cairo. renderSvg() parses the text, draws
 * it on a cairo image of the canvas's size and copies the pixels over, converting their colour
 * format. The small deleter types tie the C objects to unique_ptr, so each return path frees them.
 */
#include "svg_art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace pack {

namespace {

struct GObjectFree {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes over the error and frees it, so e must not be used afterwards.
std::string takeMessage(GError* e, const char* fallback) {
    std::string message = e && e->message ? e->message : fallback;
    if (e) g_error_free(e);
    return message;
}

}  // namespace

bool renderSvg(const std::string& document, Canvas& canvas, std::string& error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectFree> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(document.data()), document.size(), &gerror));
    if (!handle) {
        error = "cannot read the SVG: " + takeMessage(gerror, "unknown error");
        return false;
    }
    const int w = canvas.width(), h = canvas.height();
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    // cairo_create() on a failed surface gives a context in an error state, so this one check
    // covers both.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make a drawing surface";
        return false;
    }
    const RsvgRectangle viewport{0, 0, double(w), double(h)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        error = "cannot draw the SVG: " + takeMessage(gerror, "unknown error");
        return false;
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied native-endian ARGB; the canvas takes straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // A row can take more than w * 4 bytes, so rows are found by the stride.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint8_t a = uint8_t(p >> 24);
            // Skipping clear pixels avoids a division by zero below and leaves the canvas there as
            // it was.
            if (a == 0) continue;
            // Undoes the premultiplying, with rounding: at alpha 128 a stored 64 becomes (64 * 255
            // + 64) / 128 = 128.
            auto straight = [a](uint32_t v) {
                return uint8_t(std::min(255u, (v * 255 + a / 2) / a));
            };
            canvas.set(
                x, y,
                Colour{straight((p >> 16) & 255), straight((p >> 8) & 255), straight(p & 255), a});
        }
    }
    return true;
}

}  // namespace pack
