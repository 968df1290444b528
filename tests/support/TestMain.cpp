#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    // The engine runs in the "C" numeric locale; tests must see the same formatting.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; "threadsafe" re-executes the binary so threads started before the fork do not deadlock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
