/*
 * Supplies the product's fixed name, addresses and links, most of them build-time macros, along
 * with the version taken from the information list. The derived links build on these: the updates
 * link on the website address, the support link on the support email, and the feedback address is
 * the support one.
 */
#include "Core/App/LatApp.h"

#include "Base/LatSharedInstance.h"
#include "LatProductConfig.h"
#include "Platform/InfoList.h"

#include <QUrlQuery>

QString LatApp::name() { return QStringLiteral("Lattimo"); }

QString LatApp::version()
{
    // The lambda builds the string from the information list's short version; LatSharedInstance,
    // keyed by this tag, hands it out.
    return LatSharedInstance<QString, struct AppVersionTag>::get(
        [] { return new QString(LatInfoListService::shortVersion(LatInfoListService::shared().dictionary())); });
}

QString LatApp::domain() { return QStringLiteral(LAT_PRODUCT_DOMAIN); }
QUrl LatApp::websiteUrl() { return QUrl(QStringLiteral(LAT_PRODUCT_WEBSITE_URL)); }
QString LatApp::supportEmail() { return QStringLiteral(LAT_PRODUCT_SUPPORT_EMAIL); }
QString LatApp::feedbackEmail() { return supportEmail(); }

QUrl LatApp::updatesUrl()
{
    // The website's path and query are replaced, giving <site>/updates?v=<version>&from=app.
    QUrl url = websiteUrl();
    url.setPath(QStringLiteral("/updates"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), version());
    query.addQueryItem(QStringLiteral("from"), QStringLiteral("app"));
    url.setQuery(query);
    return url;
}

QUrl LatApp::supportUrl() { return QUrl(QStringLiteral("mailto:") + supportEmail()); }
QString LatApp::madeBy() { return QStringLiteral("Made by ") + QStringLiteral(LAT_PRODUCT_MAKER_NAME); }
QUrl LatApp::makerUrl() { return QUrl(QStringLiteral(LAT_PRODUCT_MAKER_URL)); }

QString LatApp::engineCredit()
{
    return QStringLiteral("Window engine based on Paneru (MIT), ") + QStringLiteral(LAT_PRODUCT_ENGINE_ATTRIBUTION);
}
