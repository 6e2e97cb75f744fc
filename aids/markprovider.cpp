#include "markprovider.h"

namespace {

QList<MarkProvider *> &installed()
{
    static QList<MarkProvider *> providers;
    return providers;
}

} // namespace

void setMarkProviders(const QList<MarkProvider *> &providers)
{
    installed() = providers;
}

QList<MarkProvider *> markProviders()
{
    return installed();
}
