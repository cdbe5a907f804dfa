#pragma once

// One transformation chain and the runs of positions through it in either
// direction: an ordered list of geodetic steps, one projection and an ordered
// list of grid steps. Forward, a position passes the geodetic steps first to
// last, the projection, then the grid steps first to last; backward it passes
// the grid steps last to first, the projection's inverse, then the geodetic
// steps last to first.
//
// A chain never stops at a failing step: it runs to its end and reports the
// first step that failed with its ErrorID.
//
// Thread-safe: every operation runs under the service's own re-entrant lock.
// A caller holding its own lock takes it before the service's.

#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <geoshift/engine/PositionTransformer.h>
#include <vector>

namespace Geoshift
{
typedef std::vector<GeodeticToGeodeticTransformer*> GeodeticTransformerList;
typedef std::vector<GridToGridTransformer*> GridTransformerList;

class GeoshiftService
{
public:
    // An empty chain. When own_transformers is set, the service deletes its
    // steps and its copies clone them; otherwise it only refers to steps that
    // somebody else owns (and who must outlive it or empty it first).
    explicit GeoshiftService(bool own_transformers = false);
    // A deep copy that owns its steps.
    GeoshiftService(const GeoshiftService& other);
    // A copy with the given ownership: owning copies clone the steps,
    // non-owning copies share them.
    GeoshiftService(const GeoshiftService& other, bool own_transformers);
    GeoshiftService& operator=(const GeoshiftService& other);
    virtual ~GeoshiftService();

    // A new owning service with clones of every step; the caller deletes it.
    GeoshiftService* Clone() const;

    // Replace a list or the projection; what was there before is not deleted.
    void SetGeodeticTransformers(const GeodeticTransformerList& transformers);
    void SetGridTransformers(const GridTransformerList& transformers);
    void SetProjectionTransformer(ProjectionTransformer* projection);
    // Append a step; a null step is ignored.
    void AddGeodeticTransformer(GeodeticToGeodeticTransformer* transformer);
    void AddGridTransformer(GridToGridTransformer* transformer);
    // Empties the chain, deleting the steps when the service owns them.
    void RemoveTransformers();

    // Each transformation hands values (may be null) to every step and stores
    // the first failing step in failed (may be null), ETS_INVALID when none
    // failed. 20: a null step in a list, or no projection for the whole-chain
    // operations; any other code comes from a step.
    ErrorID TransformGeodetic(double latitude, double longitude, double height, bool& orthometric,
                              double& outLatitude, double& outLongitude, double& outHeight,
                              IntermediateValues* values = nullptr, TransformationStep* failed = nullptr);
    ErrorID InverseTransformGeodetic(double latitude, double longitude, double height, bool& orthometric,
                                     double& outLatitude, double& outLongitude, double& outHeight,
                                     IntermediateValues* values = nullptr,
                                     TransformationStep* failed = nullptr);
    ErrorID TransformGrid(double x, double y, double z, bool orthometric, double& outX, double& outY,
                          double& outZ, IntermediateValues* values = nullptr,
                          TransformationStep* failed = nullptr);
    ErrorID InverseTransformGrid(double x, double y, double z, bool orthometric, double& outX, double& outY,
                                 double& outZ, IntermediateValues* values = nullptr,
                                 TransformationStep* failed = nullptr);
    // The whole chain forward: geodetic steps, projection, grid steps.
    ErrorID TransformGeodeticToLocal(double latitude, double longitude, double height, double& x, double& y,
                                     double& z, IntermediateValues* values = nullptr,
                                     TransformationStep* failed = nullptr);
    // The whole chain backward.
    ErrorID TransformLocalToGeodetic(double x, double y, double z, double& latitude, double& longitude,
                                     double& height, bool orthometric, IntermediateValues* values = nullptr,
                                     TransformationStep* failed = nullptr);

protected:
    bool m_own_transformers;
    GeodeticTransformerList m_geodetic_transformers;
    ProjectionTransformer* m_projection_transformer;
    GridTransformerList m_grid_transformers;
    CriticalSection m_lock;

private:
    // The facade keeps its service private and reaches it only under its own
    // lock, so its transformations run the chain without taking the
    // service's lock as well.
    friend class KorvaneGeodetic;

    void CopyTransformers(const GeoshiftService& other);
    // Copies the projection's grid error flags into values, naming its grid
    // where a flag is newly set. The caller holds the lock.
    void GetProjectionGridErrors(IntermediateValues* values);

    // The list runs and the whole-chain runs without taking the lock: the
    // public operations take it once and run the whole chain under it.
    ErrorID RunGeodetic(double latitude, double longitude, double height, bool& orthometric,
                        double& outLatitude, double& outLongitude, double& outHeight,
                        IntermediateValues* values, TransformationStep* failed);
    ErrorID RunGeodeticBackward(double latitude, double longitude, double height, bool& orthometric,
                                double& outLatitude, double& outLongitude, double& outHeight,
                                IntermediateValues* values, TransformationStep* failed);
    ErrorID RunGrid(double x, double y, double z, bool orthometric, double& outX, double& outY, double& outZ,
                    IntermediateValues* values, TransformationStep* failed);
    ErrorID RunGridBackward(double x, double y, double z, bool orthometric, double& outX, double& outY,
                            double& outZ, IntermediateValues* values, TransformationStep* failed);
    ErrorID RunGeodeticToLocal(double latitude, double longitude, double height, double& x, double& y,
                               double& z, IntermediateValues* values, TransformationStep* failed);
    ErrorID RunLocalToGeodetic(double x, double y, double z, double& latitude, double& longitude,
                               double& height, bool orthometric, IntermediateValues* values,
                               TransformationStep* failed);
};
} // namespace Geoshift
