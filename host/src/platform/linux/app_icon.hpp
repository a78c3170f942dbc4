#pragma once

typedef struct _GList GList;
typedef struct _GdkPixbuf GdkPixbuf;

namespace plumwick::linux_shell {

// The application icon at 32 and 64 pixels, decoded once from the
// executable. The list and its pixbufs live as long as the process.
GList* app_icon_list();

// The largest size, for places that take one image (the tray).
GdkPixbuf* app_icon();

} // namespace plumwick::linux_shell
