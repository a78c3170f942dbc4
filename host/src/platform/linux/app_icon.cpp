/*
 * Decodes the embedded PNG icons into pixbufs on first use and keeps them in a list for the life
 * of the process; app_icon takes the list's last entry.
 */
#include "platform/linux/app_icon.hpp"

#include "page/embedded_files.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace plumwick::linux_shell {

namespace {

GdkPixbuf* decode(const plumwick::EmbeddedFile& file) {
    auto png = plumwick::brotli_decompress(file.compressed, file.size);
    if (!png) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GdkPixbuf* pixbuf = nullptr;
    // Closing the loader finishes decoding; the loader owns the pixbuf it built, so a reference is
    // taken before the loader is released. A failing file yields nullptr and is left out of the
    // list.
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        pixbuf = GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
    g_object_unref(loader);
    return pixbuf;
}

} // namespace

GList* app_icon_list() {
    // A function-local static: built on the first call, in the table's order; later calls return
    // the same list.
    static GList* icons = [] {
        GList* list = nullptr;
        for (const auto& file : embedded_icon_files())
            if (GdkPixbuf* pixbuf = decode(file)) list = g_list_append(list, pixbuf);
        return list;
    }();
    return icons;
}

GdkPixbuf* app_icon() {
    GList* last = g_list_last(app_icon_list());
    // The last decoded icon, which is the largest only while the table lists sizes from small to
    // large; nullptr when none decoded.
    return last ? GDK_PIXBUF(last->data) : nullptr;
}

} // namespace plumwick::linux_shell
