// Built where aspell is not installed: no second opinion.
#include "aspellfrench.h"

std::unique_ptr<AspellFrench> AspellFrench::load()
{
    return nullptr;
}

AspellFrench::AspellFrench(AspellSpeller *speller)
    : m_speller(speller)
{
}

AspellFrench::~AspellFrench() = default;

bool AspellFrench::isCorrect(const QString &) const
{
    return false;
}

QStringList AspellFrench::suggestions(const QString &) const
{
    return {};
}
