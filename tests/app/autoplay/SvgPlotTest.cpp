// The report's own chart writer: escaped texts, points kept inside the plot
// whatever their values, an empty chart that still draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <string>

#include "app/autoplay/SvgPlot.h"

namespace {

using app::SvgPlot;

TEST(SvgPlotTest, EscapesWhatXmlCannotHoldAsIs) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Lookout (3600)", "Lookout (3600)"},
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
        {std::string("bell\x07here"), "bellhere"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SvgPlot::Escape(c.in), c.out) << c.in;
}

TEST(SvgPlotTest, EmptyChartDrawsAxesAndNoLine) {
    SvgPlot plot("t", "x", "y");
    const std::string svg = plot.Text();
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(svg.find("<polyline"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// Every polyline point lies inside the plot box, for ordinary values and for
// ones that are not finite or are below zero.
TEST(SvgPlotTest, PointsStayInsideThePlot) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    SvgPlot plot("Cash <&> purchases", "minutes", "cash");
    plot.AddLine("cash", "#1f77b4", {{0, 0}, {1, 150}, {2.5, 3600}, {3, -20}, {4, inf}, {nan, 10}, {6, nan}});
    plot.AddMarkers("purchases", "#d62728", {{1, "PlazaSpot (150)"}, {inf, "x<y"}});
    const std::string svg = plot.Text();
    EXPECT_NE(svg.find("Cash &lt;&amp;&gt; purchases"), std::string::npos);
    EXPECT_NE(svg.find("x&lt;y"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("points=\"([^\"]*)\"")));
    std::istringstream points(m[1].str());
    std::string pair;
    int count = 0;
    while (points >> pair) {
        const auto comma = pair.find(',');
        ASSERT_NE(comma, std::string::npos) << pair;
        const double x = std::stod(pair.substr(0, comma)), y = std::stod(pair.substr(comma + 1));
        EXPECT_GE(x, 90.0) << pair;
        EXPECT_LE(x, 1170.0) << pair;
        EXPECT_GE(y, 50.0) << pair;
        EXPECT_LE(y, 450.0) << pair;
        ++count;
    }
    EXPECT_EQ(count, 7);
}

}  // namespace
