#pragma once

#include "speller.h"

#include <memory>

struct AspellSpeller;

// GNU Aspell with its French dictionary (Debian: aspell-fr), a second source
// of suggestions: quick (well under a millisecond a word), and good at
// letters typed in the wrong order or missing. One object per thread.
class AspellFrench final : public Speller
{
public:
    // Aspell's French dictionary, or nullptr when aspell or it is missing.
    static std::unique_ptr<AspellFrench> load();
    ~AspellFrench() override;
    AspellFrench(const AspellFrench &) = delete;
    AspellFrench &operator=(const AspellFrench &) = delete;

    bool isCorrect(const QString &word) const override;
    QStringList suggestions(const QString &word) const override;

private:
    explicit AspellFrench(AspellSpeller *speller);
    [[maybe_unused]] AspellSpeller *m_speller; // unused where aspell is not built in
};
