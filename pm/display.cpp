// Whether a display answers, and the application once one does.
#include <QApplication>
#include <QByteArray>

#include <dlfcn.h>
#include <unistd.h>

#include "pm/internal.h"

namespace {

int g_argc = 1;
char g_arg0[] = "qarn";
char *g_argv[] = {g_arg0, nullptr};

// Whether the X server named by DISPLAY answers: Qt would abort the process
// when it does not, so ask first, through the library Qt itself would use.
// The probe's connection stays open until Qt has its own: an X server with
// no other client resets when its last one leaves, and would turn Qt away.
class XProbe {
 public:
  bool answers() {
    xcb_ = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb_) return true;  // let Qt decide
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb_, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb_, "xcb_connection_has_error"));
    disconnect_ = reinterpret_cast<Disconnect>(dlsym(xcb_, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect_) return true;
    // A server that is resetting (its last client just left) turns a
    // connection away for a moment; ask again before giving up.
    for (int attempt = 0; attempt < 5; ++attempt) {
      connection_ = connect(nullptr, nullptr);
      if (connection_ && hasError(connection_) == 0) return true;
      if (connection_) disconnect_(connection_);
      connection_ = nullptr;
      usleep(200 * 1000);
    }
    return false;
  }
  ~XProbe() {
    if (connection_ && disconnect_) disconnect_(connection_);
    if (xcb_) dlclose(xcb_);
  }

 private:
  using Disconnect = void (*)(void *);
  void *xcb_ = nullptr;
  void *connection_ = nullptr;
  Disconnect disconnect_ = nullptr;
};

bool displayAvailable(XProbe &probe) {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
  if (platform.startsWith("wayland")) return wayland;
  bool x = platform.startsWith("xcb") || (platform.isEmpty() && !wayland);
  if (!x) return true;
  return !qgetenv("DISPLAY").isEmpty() && probe.answers();
}

}  // namespace

QApplication *PmOpenDisplay() {
  if (qApp) return qobject_cast<QApplication *>(qApp);
  XProbe probe;
  if (!displayAvailable(probe)) return nullptr;
  auto *app = new QApplication(g_argc, g_argv);
  QApplication::setApplicationName("Qarnwell");
  QApplication::setDesktopFileName("org.qarnwell.Qarnwell");
  QApplication::setQuitOnLastWindowClosed(false);  // the dialog loop decides when to end
  PmLoadLanguage();
  return app;
}
