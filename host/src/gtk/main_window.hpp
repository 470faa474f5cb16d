// The window "main" and everything that lives as long as it: the web context,
// the content manager, the view, the window, the bridge, the theme watch and
// the closing state, with the signal handlers that tie them together.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../app_builder.hpp"
#include "../context.hpp"
#include "bridge.hpp"
#include "closing.hpp"
#include "gobject.hpp"
#include "theme.hpp"

namespace obrivo::gtk {

class MainWindow {
 public:
  // Builds the engine and the window, and starts loading the page; the window
  // is not shown yet. Throws RunError when the web view cannot be created.
  // The builder and the context must outlive the window.
  MainWindow(const AppBuilder& builder, const AppContext& ctx, const std::filesystem::path& data_folder,
             bool automation);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  // Takes the engine down in order: the window and its view (the web
  // process), then the content manager and the context with its website data
  // manager, which lets the network process write out local storage and end.
  ~MainWindow();

  void show();
  // A second start of the program on the same desktop session reaches this
  // one through the application: the window comes to the front.
  void attach_to(GtkApplication* app);
  // Closes the window as if the user had.
  void close() { closing_->request(); }

 private:
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  WebKitWebView* view_ = nullptr;  // the window holds it
  GObjectPtr<GtkWidget> window_;
  BridgeState bridge_;
  std::unique_ptr<ThemeWatch> theme_;
  std::unique_ptr<Closing> closing_;
  SignalHandlers handlers_;
};

}  // namespace obrivo::gtk
