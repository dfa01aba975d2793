#pragma once
// SvgPlot: a small line chart written as SVG text. One x axis (minutes of
// play), a left y axis for the lines and a row of labelled ticks along the
// bottom for events (the purchases). Enough for the autoplay report; no
// library from outside draws it.
#include <string>
#include <vector>

namespace app {

class SvgPlot {
public:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    struct Marker {
        double x = 0.0;
        std::string label;
    };

    SvgPlot(std::string title, std::string xLabel, std::string yLabel);

    // A line through `points` (in x order), drawn in `color` (#RRGGBB).
    void AddLine(std::string name, std::string color, std::vector<Point> points);
    // A vertical tick at each marker's x with its label turned upright.
    void AddMarkers(std::string name, std::string color, std::vector<Marker> markers);

    // The whole SVG document. Texts are escaped; an empty chart still draws
    // its axes.
    std::string Text() const;

    static std::string Escape(const std::string& text);

private:
    struct Line {
        std::string name, color;
        std::vector<Point> points;
    };
    struct Markers {
        std::string name, color;
        std::vector<Marker> markers;
    };
    std::string title_, xLabel_, yLabel_;
    std::vector<Line> lines_;
    std::vector<Markers> markers_;
};

}  // namespace app
