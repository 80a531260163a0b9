#pragma once
// Every picture the main program shows, drawn with QPainter at the size asked
// for: the program's logo, the toolbar's pictures, the navigation bar's and
// the caption bar's glyphs. Nothing is loaded from files.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace harvanta {

enum class Picture {
  Logo,
  // Toolbar of the download-management page.
  NewTask,
  Analyse,
  Download,
  Stop,
  OpenFolder,
  Tutorial,
  // Navigation bar: line glyphs in the colour asked for.
  NavHome,
  NavDownload,
  NavVideo,
  NavSiteGroup,
  NavSeo,
  NavToolbox,
  NavAbout,
  // Caption bar: line glyphs in the colour asked for.
  CaptionHelp,
  CaptionMenu,
  CaptionMinimise,
  CaptionMaximise,
  CaptionRestore,
  CaptionClose,
  // Wizard page 0: the five kinds of download.
  KindStatic,
  KindDynamic,
  KindFileTypes,
  KindTemplate,
  KindDatabase,
  // Toolbox list: coloured tiles with a white glyph.
  ToolKeywords,
  ToolTraffic,
  ToolSettings,
  ToolSeoTask,
  ToolSeoTraffic,
  ToolEditor,
  ToolScreenshot,
};

// The picture `size` logical pixels square, sharp on high-density screens.
// `ink` colours the line glyphs; the coloured pictures ignore it.
QPixmap DrawPicture(Picture picture, int size, const QColor& ink = Qt::white,
                    qreal devicePixelRatio = 2.0);

// An icon with the picture at the usual sizes.
QIcon PictureIcon(Picture picture, const QColor& ink = Qt::white);

// A small rounded square of one colour, that marks the kind of a list row.
QIcon MarkerIcon(const QColor& color);

// The program's window icon.
QIcon ProgramIcon();

}  // namespace harvanta
