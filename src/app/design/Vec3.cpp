/*
 * Binds the three coordinates of a stored position to the record names X, Y and Z.
 */
#include "app/design/Vec3.h"

namespace app {

const nrbf::ClassBinding<Vec3>& Vec3::Binding() {
    static const nrbf::ClassBinding<Vec3> binding(
        "Vec3",
        {
            nrbf::Field("X", &Vec3::X),
            nrbf::Field("Y", &Vec3::Y),
            nrbf::Field("Z", &Vec3::Z),
        });
    return binding;
}

}  // namespace app
