#pragma once
// The addresses of the product's own web pages: help, home page, forum and
// tutorials. They are fixed here; the hosts lie under ".invalid" until the
// product has a site of its own, so that no page of a stranger is ever opened.

#include <QString>

namespace harvanta {

struct ProductLinks {
  QString help = QStringLiteral("https://help.harvanta.invalid/");
  QString home = QStringLiteral("https://www.harvanta.invalid/");
  QString forum = QStringLiteral("https://bbs.harvanta.invalid/");

  // A page of the help site, e.g. "tutorials/1.html".
  QString HelpPage(const QString& relative) const { return help + relative; }
};

}  // namespace harvanta
