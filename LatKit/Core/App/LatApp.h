#pragma once

#include <QString>
#include <QUrl>

// The product's constants. The addresses, links and names are product settings, filled in
// by the build (cmake/LatProduct.cmake); the version comes from the information list.
struct LatApp
{
    static QString name();
    static QString version();
    static QString domain();
    static QUrl websiteUrl();
    static QString supportEmail();
    static QString feedbackEmail();
    static QUrl updatesUrl();
    static QUrl supportUrl();
    static QString madeBy();
    static QUrl makerUrl();
    static QString engineCredit();
};
