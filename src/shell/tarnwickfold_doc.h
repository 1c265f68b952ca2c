#pragma once
// CTarnwickfoldDoc: the document of the single-document program. It holds no data: the chart
// lives in the application's ChartState and ChartSettings, and nothing is ever saved or loaded
// through the document.

#include <QObject>

namespace twf {

class CTarnwickfoldDoc : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A new, empty document; always succeeds.
    bool OnNewDocument() { return true; }
};

}  // namespace twf
