#pragma once
// Included after a runtime module's public headers, this fails to compile when any of them has
// brought in a platform library's header or declared one of its types: each typedef below
// conflicts with an earlier declaration of the same name. Game code sees the runtime only.
#if defined(SDL_h_) || defined(CAIRO_H) || defined(__PANGO_H__) || defined(CURLINC_CURL_H) || defined(__GTK_H__) || \
    defined(__GDK_H__) || defined(__WEBKIT_H__) || defined(__G_LIB_H__) || defined(MPG123_LIB_H)
#error "a public runtime header includes a platform library's header"
#endif

typedef int SDL_Window;
typedef int SDL_Renderer;
typedef int SDL_Surface;
typedef int SDL_Texture;
typedef int SDL_Rect;
typedef int SDL_BlendMode;
typedef int SDL_Vertex;
typedef int cairo_t;
typedef int cairo_surface_t;
typedef int cairo_pattern_t;
typedef int PangoContext;
typedef int PangoFontMap;
typedef int PangoLayout;
typedef int PangoFontDescription;
typedef int CURL;
typedef int CURLM;
typedef int GtkWidget;
typedef int GtkWindow;
typedef int GdkWindow;
typedef int WebKitWebView;
typedef int WebKitWebContext;
typedef int mpg123_handle;
